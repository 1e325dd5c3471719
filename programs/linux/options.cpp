/*
 * Wraps Qt's command-line parser behind standard C++ types. Parsing and help each build a fresh
 * parser from the same option list through one shared helper, so both see the same options. Text
 * crosses into Qt as UTF-8 and comes back the same way.
 */
#include "programs/linux/program_arguments.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QStringList>

#include "programs/linux/options.h"

namespace programs::desktop {

namespace {

QString text(const std::string& s)
{
    return QString::fromStdString(s);
}

QStringList texts(const std::vector<std::string>& strings)
{
    QStringList list;
    for (const std::string& s : strings)
        list << text(s);
    return list;
}

std::vector<std::string> strings(const QStringList& list)
{
    std::vector<std::string> result;
    for (const QString& s : list)
        result.push_back(s.toStdString());
    return result;
}

void describe(QCommandLineParser& parser, const std::vector<CommandLineOption>& options)
{
    // Without this mode Qt would read "-root" as the bundled short options r, o, o and t.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const CommandLineOption& option : options)
        parser.addOption(QCommandLineOption(texts(option.names), text(option.help), text(option.valueName)));
}

}  // namespace

std::vector<std::string> programArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
    // The program's name at index 0 is kept, because Qt's parser skips the first entry.
    for (int i = 0; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]).toStdString());
    return arguments;
}

ParsedCommandLine parseCommandLineOptions(const std::vector<std::string>& arguments,
                                          const std::vector<CommandLineOption>& options)
{
    QCommandLineParser parser;
    describe(parser, options);
    ParsedCommandLine parsed;
    // Unlike process(), parse() neither prints nor exits on bad input; it returns false and leaves
    // the reporting to the caller. Options and positional arguments then stay empty in the result.
    if (!parser.parse(texts(arguments))) {
        if (!parser.unknownOptionNames().isEmpty())
            parsed.unknownOption = parser.unknownOptionNames().constFirst().toStdString();
        else
            parsed.error = parser.errorText().toStdString();
        return parsed;
    }
    for (const CommandLineOption& option : options) {
        // Qt treats an option's names as aliases, so asking for the first finds it however it was
        // typed. Each option therefore needs at least one name.
        if (!parser.isSet(text(option.names.front())))
            continue;
        const std::string value = option.valueName.empty() ? std::string() : parser.value(text(option.names.front())).toStdString();
        // With names "h" and "help", typing -h fills both entries, so a lookup by either succeeds.
        for (const std::string& name : option.names)
            parsed.given[name] = value;
    }
    parsed.positional = strings(parser.positionalArguments());
    return parsed;
}

std::string commandLineOptionsHelp(const std::string& description, const std::vector<CommandLineOption>& options)
{
    QCommandLineParser parser;
    describe(parser, options);
    parser.setApplicationDescription(text(description));
    return parser.helpText().toStdString();
}

}  // namespace programs::desktop
