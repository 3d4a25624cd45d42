/*
 * Turns the command line into one subsystem call and hands that call's result back as the exit
 * code. A line that cannot be parsed ends with the error and usage on stderr and code 2, while
 * asking for help prints the same usage on stdout and returns 0.
 */
#include "App/AnalyticsCommand.h"
#include "App/CommandLine.h"
#include "App/GameBoot.h"
#include "App/PlayCommand.h"
#include "App/ProfileCommand.h"
#include "App/SimBatch.h"
#include "App/SimCommand.h"
#include "App/UiScript.h"
#include "Engine/Platform/DataFolder.h"
#include "Engine/Platform/HugePageHeap.h"

#include <cstdio>
#include <iostream>

int main(int argc, char** argv) {
    // Comes before the argument strings are built, ahead of main's own first container
    // allocations.
    Engine::HugePageHeap::Enable(argv);
    std::vector<std::string> args(argv + 1, argv + argc);
    App::ParseResult parsed = App::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "varkoss: %s\n%s", parsed.error.c_str(), App::Usage());
        return 2;
    }
    const App::Options& options = *parsed.options;
    switch (options.command) {
    case App::Options::Command::Help:
        std::printf("%s", App::Usage());
        return 0;
    case App::Options::Command::Play:
        return options.uiScript ? App::RunUiScript(options, std::cout, std::cerr) : App::RunPlay(options);
    case App::Options::Command::ProfileDump:
    case App::Options::Command::ProfileLoad:
        // The folder is set before type registration and before either profile command runs,
        // because neither of those calls is given the options' dataDir.
        if (options.dataDir) Engine::DataFolder::Set(*options.dataDir);
        App::GameBoot::RegisterAllTypes();
        return options.command == App::Options::Command::ProfileDump
                   ? App::RunProfileDump(std::cout, std::cerr)
                   : App::RunProfileLoad(options.profileFile, std::cout, std::cerr);
    case App::Options::Command::AnalyticsSummary:
        return App::RunAnalyticsSummary(options, std::cout, std::cerr);
    case App::Options::Command::Sim:
        // Seeds take precedence: with both seeds and a screenshot requested, the batch runs.
        if (options.seeds) return App::RunSimBatch(options, std::cout);
        return options.screenshot ? App::RunScreenshotBattle(options, std::cout)
                                  : App::RunSim(options, std::cout);
    }
    return 0;
}
