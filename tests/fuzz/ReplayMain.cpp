// Runs every file under the given files and folders through the fuzz target once, as libFuzzer
// would run a corpus, and fails on the first input the target rejects (it aborts).

#include "FuzzTarget.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace
{
std::vector<std::filesystem::path> inputsUnder (const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> inputs;

    if (std::filesystem::is_directory (path))
    {
        for (const auto& entry : std::filesystem::recursive_directory_iterator (path))
            if (entry.is_regular_file())
                inputs.push_back (entry.path());
    }
    else if (std::filesystem::is_regular_file (path))
    {
        inputs.push_back (path);
    }

    std::sort (inputs.begin(), inputs.end());
    return inputs;
}
} // namespace

int main (int argc, char* argv[])
{
    int replayed = 0;

    for (int i = 1; i < argc; ++i)
    {
        const auto inputs = inputsUnder (argv[i]);
        if (inputs.empty())
        {
            std::cerr << "no inputs under " << argv[i] << std::endl;
            return 1;
        }

        for (const auto& input : inputs)
        {
            std::ifstream stream (input, std::ios::binary);
            const std::vector<char> bytes { std::istreambuf_iterator<char> (stream), std::istreambuf_iterator<char>() };
            std::cout << input.filename().string() << std::endl;
            LLVMFuzzerTestOneInput (reinterpret_cast<const std::uint8_t*> (bytes.data()), bytes.size());
            ++replayed;
        }
    }

    std::cout << "replayed " << replayed << " inputs" << std::endl;
    return replayed > 0 ? 0 : 1;
}
