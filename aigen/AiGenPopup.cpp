#include "aigen/AiGenPopup.h"

#include "editor/Artwork.h"
#include "editor/DesignLayout.h"
#include "editor/PictureScaling.h"

#include <exception>
#include <random>

namespace
{
const juce::String placeholderText { "Enter your sound description..." };
const juce::String generateText { "Generate" };
const juce::String whitespace { " \t\n\v\f\r" };

std::uint32_t seedFromRandomDevice()
{
    std::random_device device;
    return device();
}
} // namespace

AiGenPopup::AiGenPopup (MainControlsHost& mainControlsHost, juce::AudioProcessorValueTreeState& parameterState)
    : AiGenPopup (mainControlsHost, parameterState, makeKeywordTable())
{
}

AiGenPopup::AiGenPopup (MainControlsHost& mainControlsHost, juce::AudioProcessorValueTreeState& parameterState,
                        std::vector<KeywordEntry> keywordTable)
    : host (mainControlsHost), generator (&parameterState, seedFromRandomDevice(), std::move (keywordTable))
{
    // Bottom to top: the blocker takes the clicks meant for the page beneath, the picture lies
    // over it, the controls over the picture, and the two labels over everything; the status
    // text covers the middle of the Generate button, which is disabled while it shows.
    addChildComponent (popupBlocker);

    backgroundComponent.setImagePlacement (juce::RectanglePlacement::centred);
    backgroundComponent.setInterceptsMouseClicks (false, false);
    addChildComponent (backgroundComponent);

    closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    closeButton.onClick = [this] { hide(); };
    closeButton.setAlpha (0.0f);
    addAndMakeVisible (closeButton);

    descriptionEditor.setMultiLine (true, true);
    descriptionEditor.setReturnKeyStartsNewLine (true);
    descriptionEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xffffffff));
    descriptionEditor.setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
    descriptionEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xff000000));
    // Before the text: the font applies to text added afterwards.
    descriptionEditor.setFont (juce::Font (14.0f));
    descriptionEditor.setText (placeholderText, false);
    addAndMakeVisible (descriptionEditor);

    generateButton.setButtonText (generateText);
    generateButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    generateButton.onClick = [this] { generateButtonClicked(); };
    addAndMakeVisible (generateButton);

    resultLabel.setJustificationType (juce::Justification::topLeft);
    resultLabel.setColour (juce::Label::textColourId, juce::Colour (0xff000000));
    resultLabel.setColour (juce::Label::backgroundColourId, juce::Colours::white.withAlpha ((juce::uint8) 230));
    resultLabel.setFont (juce::Font (12.0f));
    addAndMakeVisible (resultLabel);

    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setColour (juce::Label::textColourId, juce::Colour (0xff0000ff));
    statusLabel.setColour (juce::Label::backgroundColourId, juce::Colours::white.withAlpha ((juce::uint8) 204));
    statusLabel.setFont (juce::Font (14.0f, juce::Font::bold));
    addAndMakeVisible (statusLabel);
}

AiGenPopup::~AiGenPopup()
{
    // The timer first: after this no completion step and no pending close can run.
    stopTimer();
    joinWorker();
}

void AiGenPopup::show()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());

    if (! backgroundImage.isValid())
        backgroundImage = decodeAiGenPopupBackground();

    isOpen = true;
    popupBlocker.setVisible (true);
    backgroundComponent.setVisible (true);
    resultLabel.setVisible (false);
    statusLabel.setVisible (false);
    descriptionEditor.setVisible (true);
    generateButton.setVisible (true);
    closeButton.setVisible (true);

    host.hideMainControls();

    setVisible (true);
    toFront (false);
    resized();
    repaint();
}

void AiGenPopup::hide()
{
    // A completion arriving after the user closed the popup closes it again. It must not show
    // the main controls then: another popup may have hidden them meanwhile.
    if (! isOpen)
        return;

    isOpen = false;
    popupBlocker.setVisible (false);
    backgroundComponent.setVisible (false);
    closeButton.setVisible (false);
    descriptionEditor.setVisible (false);
    generateButton.setVisible (false);
    resultLabel.setVisible (false);
    statusLabel.setVisible (false);

    host.showMainControls();

    setVisible (false);
    repaint();

    // A decoded background takes tens of megabytes; it is decoded again on the next opening.
    backgroundComponent.setImage ({});
    backgroundImage = {};
}

void AiGenPopup::generateButtonClicked()
{
    if (isGenerating.load())
        return;

    // Trimmed of the white space every locale agrees on, as the generator trims it.
    const auto description =
        descriptionEditor.getText().trimCharactersAtStart (whitespace).trimCharactersAtEnd (whitespace);

    if (description.isEmpty() || description == placeholderText)
    {
        resultLabel.setText ("Please enter a description", juce::dontSendNotification);
        resultLabel.setVisible (true);
        return;
    }

    isGenerating.exchange (true);
    generateButton.setEnabled (false);
    generateButton.setButtonText ("Generating...");
    statusLabel.setText ("Analyzing your description...", juce::dontSendNotification);
    statusLabel.setVisible (true);
    resultLabel.setVisible (false);

    // A finished worker of the previous generation has been joined by the timer; this only
    // guards the assignment below, which must never replace a joinable thread.
    joinWorker();

    try
    {
        worker = launchWorker ([this, description] { runGeneration (description); });
    }
    catch (const std::exception&)
    {
        // Without a worker nothing will ever complete: undo the generating state at once, so
        // the button does not stay disabled, and say why nothing happened.
        isGenerating.exchange (false);
        generateButton.setEnabled (true);
        generateButton.setButtonText (generateText);
        statusLabel.setVisible (false);
        resultLabel.setText ("The generation could not be started. Please try again.", juce::dontSendNotification);
        resultLabel.setVisible (true);
        return;
    }

    startTimer (100);
}

std::thread AiGenPopup::launchWorker (std::function<void()> body)
{
    return std::thread (std::move (body));
}

void AiGenPopup::runGeneration (const juce::String& description)
{
    application = generator.applyGeneratedPreset (generator.generatePreset (description));

    // Here, not at the completion: a popup destroyed before its timer saw the completion must
    // still have the values it set noted.
    if (application.numApplied > 0 && onSettingsApplied != nullptr)
        onSettingsApplied();

    generationComplete.exchange (true);
}

void AiGenPopup::timerCallback()
{
    if (closePending)
    {
        closePending = false;
        hide();

        // A generation started in the last millisecond still needs its poll.
        if (isGenerating.load())
            startTimer (100);
        else
            stopTimer();
        return;
    }

    if (! generationComplete.load())
        return;

    finishGeneration();
}

void AiGenPopup::finishGeneration()
{
    // The worker's last act was to set the flag; joining waits at most for its thread to end.
    joinWorker();
    isGenerating.exchange (false);

    generateButton.setEnabled (true);
    generateButton.setButtonText (generateText);
    generationComplete.exchange (false);

    if (application.numApplied == 0)
    {
        // Nothing changed: the popup stays open with the reason, or a generation that set
        // nothing would look like one that worked. The status text would lie over the Generate
        // button, which the user may want next.
        stopTimer();
        statusLabel.setVisible (false);
        resultLabel.setText (application.report, juce::dontSendNotification);
        resultLabel.setVisible (true);
        return;
    }

    statusLabel.setText ("Generation complete!", juce::dontSendNotification);
    statusLabel.setVisible (true);
    resultLabel.setText ("Applied Settings:\n" + application.report, juce::dontSendNotification);
    resultLabel.setVisible (true);

    // Close right after the completion. The popup's own timer does it, so a popup destroyed in
    // the meantime leaves nothing behind that could still call it.
    closePending = true;
    startTimer (1);
}

void AiGenPopup::joinWorker()
{
    if (worker.joinable())
        worker.join();
}

void AiGenPopup::paint (juce::Graphics&) {}

void AiGenPopup::resized()
{
    const float scale = popupScale (getWidth(), getHeight());

    // In a window that is not 4 : 3 the picture lies centred; the controls go with it, so the
    // close area stays on the close mark and the fields on their frames.
    const auto picture = pictureArea();
    const auto place = [&] (juce::Component& component, DesignRect rect)
    { component.setBounds (placeOnPopup (rect, scale).translated (picture.x, picture.y)); };

    place (closeButton, AiGenPopupLayout::closeButton);
    place (descriptionEditor, AiGenPopupLayout::descriptionEditor);
    place (generateButton, AiGenPopupLayout::generateButton);
    place (resultLabel, AiGenPopupLayout::resultLabel);
    place (statusLabel, AiGenPopupLayout::statusLabel);

    popupBlocker.setBounds (getLocalBounds());
    layoutBackground();
}

EditorArea AiGenPopup::pictureArea() const noexcept
{
    return EditorArea::forWindow (getWidth(), getHeight());
}

void AiGenPopup::layoutBackground()
{
    if (! backgroundImage.isValid())
    {
        backgroundComponent.setImage ({});
        backgroundComponent.setBounds (getLocalBounds());
        return;
    }

    // The picture keeps its aspect and is centred as the editor centres its design; in a window
    // that is not 4 : 3 the bands on either side stay empty. The copy is made only when the size
    // changes.
    const auto picture = pictureArea();
    const juce::Rectangle<int> fitted { picture.x, picture.y, picture.width, picture.height };
    backgroundComponent.setBounds (fitted);

    if (fitted.isEmpty())
    {
        backgroundComponent.setImage ({});
        return;
    }

    const auto& shown = backgroundComponent.getImage();
    if (! shown.isValid() || shown.getWidth() != fitted.getWidth() || shown.getHeight() != fitted.getHeight())
        backgroundComponent.setImage (scalePictureDown (backgroundImage, fitted.getWidth(), fitted.getHeight()));
}
