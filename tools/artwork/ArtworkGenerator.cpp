// Draws the embedded pictures and writes them as PNG files together with the C++ source that
// embeds them:
//
//   rivetfall_artwork_generator --out FOLDER [--previews]
//
// writes skin1.png ... skin8.png, popup_module0.png ... popup_module6.png (the module popup
// framing 0 to 6 rows), popup_aigen.png (3200 × 2400) and
// ArtworkData.cpp, which defines the functions of editor/ArtworkData.h. With --previews it also
// writes each picture scaled to 800 × 600 and 400 × 300 (name_800.png, name_400.png), to look at
// them as the smaller windows show them. A file whose content would not change is left untouched,
// so the build recompiles the embedded data only when a picture really changed.
//
// One picture is drawn, encoded and let go at a time: a drawn picture is 23 to 31 MB.

#include "editor/ArtworkData.h"
#include "editor/PictureScaling.h"
#include "tools/artwork/ArtworkPainter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <iostream>

namespace
{
struct Picture
{
    juce::String fileName; // without extension; also names the array in the written source
    std::function<juce::Image()> paint;
};

juce::String modulePopupName (int rows)
{
    return "popup_module" + juce::String (rows);
}

std::vector<Picture> allPictures()
{
    std::vector<Picture> pictures;
    static const char* const skinNames[] = { "skin1", "skin2", "skin3", "skin4", "skin5", "skin6", "skin7", "skin8" };
    for (int page = 1; page <= ArtworkData::numSkinPages; ++page)
        pictures.push_back ({ skinNames[page - 1], [page] { return paintSkinPage (page); } });
    for (int rows = 0; rows <= ArtworkData::maxModulePopupRows; ++rows)
        pictures.push_back ({ modulePopupName (rows), [rows] { return paintModulePopupBackground (rows); } });
    pictures.push_back ({ "popup_aigen", [] { return paintAiGenPopupBackground(); } });
    return pictures;
}

// Writes the bytes unless the file already holds exactly them. False when writing failed.
bool writeIfChanged (const juce::File& file, const juce::MemoryBlock& bytes)
{
    juce::MemoryBlock existing;
    if (file.existsAsFile() && file.loadFileAsData (existing) && existing == bytes)
        return true;

    return file.replaceWithData (bytes.getData(), bytes.getSize());
}

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

// The PNG bytes as an array initialiser, twenty numbers a line.
void appendArray (juce::MemoryOutputStream& out, const juce::String& name, const juce::MemoryBlock& bytes)
{
    out << "const unsigned char " << name << "[] = {\n";
    const auto* data = static_cast<const unsigned char*> (bytes.getData());

    for (size_t i = 0; i < bytes.getSize(); ++i)
    {
        out << static_cast<int> (data[i]);
        if (i + 1 < bytes.getSize())
            out << ((i % 20 == 19) ? ",\n" : ",");
    }

    out << "\n};\n\n";
}

juce::String modulePopupAccessorSource()
{
    const auto entry = [] (int rows)
    {
        const auto name = modulePopupName (rows);
        return "{ " + name + ", sizeof (" + name + ") }";
    };

    juce::String source = "EmbeddedPicture ArtworkData::modulePopupBackground (int numRows) noexcept\n"
                          "{\n"
                          "    if (numRows <= 0)\n"
                          "        return " +
                          entry (0) +
                          ";\n\n"
                          "    switch (numRows)\n"
                          "    {\n";
    for (int rows = 1; rows < ArtworkData::maxModulePopupRows; ++rows)
        source << "        case " << rows << ": return " << entry (rows) << ";\n";
    source << "        default: return " << entry (ArtworkData::maxModulePopupRows) << ";\n"
           << "    }\n"
           << "}\n\n";
    return source;
}

juce::String accessorSource()
{
    return "} // namespace\n\n"
           "EmbeddedPicture ArtworkData::skinPage (int page) noexcept\n"
           "{\n"
           "    switch (page)\n"
           "    {\n"
           "        case 2: return { skin2, sizeof (skin2) };\n"
           "        case 3: return { skin3, sizeof (skin3) };\n"
           "        case 4: return { skin4, sizeof (skin4) };\n"
           "        case 5: return { skin5, sizeof (skin5) };\n"
           "        case 6: return { skin6, sizeof (skin6) };\n"
           "        case 7: return { skin7, sizeof (skin7) };\n"
           "        case 8: return { skin8, sizeof (skin8) };\n"
           "        default: return { skin1, sizeof (skin1) };\n"
           "    }\n"
           "}\n\n" +
           modulePopupAccessorSource() +
           "EmbeddedPicture ArtworkData::aiGenPopupBackground() noexcept\n"
           "{\n"
           "    return { popup_aigen, sizeof (popup_aigen) };\n"
           "}\n";
}

int run (const juce::File& folder, bool previews)
{
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    juce::MemoryOutputStream source;
    source << "// Written by rivetfall_artwork_generator from the design layout: the embedded pictures as PNG.\n"
              "#include \"editor/ArtworkData.h\"\n\n"
              "namespace\n{\n";

    for (const auto& picture : allPictures())
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        const auto png = [&picture, &folder, previews]
        {
            const auto image = picture.paint();

            if (previews)
            {
                for (const int width : { 800, 400 })
                {
                    const auto small = scalePictureDown (image, width, width * 3 / 4);
                    writeIfChanged (
                        folder.getChildFile (juce::String (picture.fileName) + "_" + juce::String (width) + ".png"),
                        encodePng (small));
                }
            }

            return encodePng (image);
        }();

        if (png.getSize() == 0 ||
            ! writeIfChanged (folder.getChildFile (juce::String (picture.fileName) + ".png"), png))
        {
            std::cerr << "cannot write " << picture.fileName << ".png\n";
            return 1;
        }

        appendArray (source, picture.fileName, png);
        std::cout << picture.fileName << ".png: " << png.getSize() << " bytes, "
                  << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started) << " ms\n";
    }

    source << accessorSource();

    if (! writeIfChanged (folder.getChildFile ("ArtworkData.cpp"), source.getMemoryBlock()))
    {
        std::cerr << "cannot write ArtworkData.cpp\n";
        return 1;
    }

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Typefaces and the image formats' shared state are the framework's; it tears them down.
    juce::ScopedJuceInitialiser_GUI framework;

    juce::File folder;
    bool previews = false;

    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg (argv[i]);

        if (arg == "--out" && i + 1 < argc)
            folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[++i]);
        else if (arg == "--previews")
            previews = true;
        else
        {
            std::cerr << "usage: rivetfall_artwork_generator --out FOLDER [--previews]\n";
            return 2;
        }
    }

    if (folder == juce::File())
    {
        std::cerr << "usage: rivetfall_artwork_generator --out FOLDER [--previews]\n";
        return 2;
    }

    return run (folder, previews);
}
