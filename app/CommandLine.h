// Command-line conventions shared by the Refract programs.
//
// Usage errors (an unknown flag, a missing or malformed value, no subcommand) print exactly one
// line on stderr, "<program>: <problem>. Run with --help for usage.", and exit with status 2;
// --help and --version print to stdout and exit with 0. `--verbose` shows info lines of the
// log, `--quiet` only errors; by default warnings and errors are shown.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <regex>
#include <string>

#include <CLI/CLI.hpp>

#include "engine/core/Log.h"

class CommandLine {
public:
    static constexpr int UsageError = 2;

    // The exit status when the program should stop now (help, version, a usage error); none when it goes on.
    static std::optional<int> Parse(CLI::App& app, int argc, char** argv)
    {
        // Messages and --help name the program as typed, without its folder.
        if (argc > 0 && app.get_name().empty()) app.name(std::filesystem::path(argv[0]).filename().string());
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            if (e.get_exit_code() == static_cast<int>(CLI::ExitCodes::Success)) return app.exit(e);
            return Refuse(app, Describe(e));
        }
        return std::nullopt;
    }

    // Reports a usage problem found after parsing in the same words and with the same status.
    static int Refuse(const CLI::App& app, const std::string& problem)
    {
        std::cerr << app.get_name() << ": " << problem << ". Run with --help for usage." << std::endl;
        return UsageError;
    }

    struct LogFlags {
        bool Verbose = false;
        bool Quiet = false;
    };

    static void AddLogFlags(CLI::App& app, LogFlags& flags)
    {
        auto* verbose =
            app.add_flag("-v,--verbose", flags.Verbose, "Also show info lines of the log (where data was found, ...)");
        app.add_flag("-q,--quiet", flags.Quiet, "Show only errors of the log")->excludes(verbose);
    }

    static void ApplyLogFlags(const LogFlags& flags)
    {
        engine::LogLevel level = engine::LogLevel::Warning;
        if (flags.Verbose) level = engine::LogLevel::Info;
        if (flags.Quiet) level = engine::LogLevel::Error;
        engine::Log::SetEchoLevel(level);
    }

    // Digits only: a leading minus sign would otherwise wrap round to a huge unsigned number.
    static CLI::Validator WholeNumber()
    {
        return CLI::Validator(
            [](std::string& text) -> std::string {
                if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                    return "must be a whole number from 0 up, not '" + text + "'";
                return {};
            },
            "WHOLE NUMBER", "WholeNumber");
    }

    static CLI::Validator Positive()
    {
        return CLI::Validator(
            [](std::string& text) -> std::string {
                char* end = nullptr;
                const double value = std::strtod(text.c_str(), &end);
                if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0.0)
                    return "must be a positive number, not '" + text + "'";
                return {};
            },
            "POSITIVE", "Positive");
    }

    // A value of a given shape: `accepts` tells good text from bad, `problem` says what is wrong.
    static CLI::Validator Shape(std::string shape, std::string problem, std::function<bool(const std::string&)> accepts)
    {
        return CLI::Validator([problem = std::move(problem), accepts = std::move(accepts)](
                                  std::string& text) -> std::string { return accepts(text) ? std::string() : problem; },
            shape, shape);
    }

private:
    static std::string Describe(const CLI::ParseError& e)
    {
        std::string text = e.what();
        // "--level: 1 required TEXT missing" is CLI11's way of saying the value was left out.
        static const std::regex s_Missing(R"(^(\S+): \d+ required \S+ missing$)");
        std::smatch match;
        if (std::regex_match(text, match, s_Missing)) return match[1].str() + " needs a value";
        if (dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr) {
            const std::size_t colon = text.find(": ");
            if (colon != std::string::npos) return "unknown option or argument " + text.substr(colon + 2);
        }
        if (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && text.find("subcommand") != std::string::npos)
            return "a subcommand is required";
        while (!text.empty() && (text.back() == '\n' || text.back() == '.')) text.pop_back();
        for (char& c : text)
            if (c == '\n') c = ' ';
        return text;
    }
};
