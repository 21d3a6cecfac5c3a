// Stands in for the game's own program (halo.exe) in the tests of halo.bat:
// records the folder it was started in and its arguments in "game-started"
// there, then runs until a file "game-release" appears (at most 20 seconds)
// and leaves "game-ended".
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    {
        std::ofstream out("game-started.part");
        out << fs::current_path().string() << '\n';
        for (int i = 1; i < argc; ++i)
            out << argv[i] << '\n';
    }
    std::rename("game-started.part", "game-started");
    for (int i = 0; i < 400 && !fs::exists("game-release"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ofstream("game-ended") << "ended\n";
    return 0;
}
