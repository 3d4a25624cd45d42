#include "App/CommandLine.h"
#include "App/GameBoot.h"
#include "App/ProfileCommand.h"
#include "Engine/Backend/Headless/HeadlessBackend.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Runtime.h"
#include "Engine/Platform/DataFolder.h"

#include <chrono>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

namespace {

int RunHeadless(const App::Options& options) {
    const auto wallStart = std::chrono::steady_clock::now();
    Engine::Runtime runtime(std::make_unique<Engine::HeadlessBackend>());
    App::BootGame(runtime, options);
    const uint64_t frames = options.frames.value_or(600);
    uint64_t ran = 0;
    for (; ran < frames && !runtime.QuitRequested(); ++ran) runtime.Step();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    nlohmann::json line = {{"frames", ran}, {"seconds", runtime.GetTime().unscaledTime}, {"wallSeconds", wall}};
    std::printf("%s\n", line.dump().c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    App::ParseResult parsed = App::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "varkoss: %s\n%s", parsed.error.c_str(), App::Usage());
        return 2;
    }
    const App::Options& options = *parsed.options;
    switch (options.command) {
    case App::Options::Command::Help: std::printf("%s", App::Usage()); return 0;
    case App::Options::Command::Play:
        if (!options.headless && !options.screenshot && !options.demoScene)
            Engine::Log::Info("varkoss: the window is not available in this build; running headless");
        return RunHeadless(options);
    case App::Options::Command::ProfileDump:
    case App::Options::Command::ProfileLoad:
        if (options.dataDir) Engine::DataFolder::Set(*options.dataDir);
        App::RegisterAllTypes();
        return options.command == App::Options::Command::ProfileDump
                   ? App::RunProfileDump(std::cout, std::cerr)
                   : App::RunProfileLoad(options.profileFile, std::cout, std::cerr);
    case App::Options::Command::Sim:
        std::fprintf(stderr, "varkoss: this command is not available in this build yet\n");
        return 1;
    }
    return 0;
}
