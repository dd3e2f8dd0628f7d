#pragma once
// Command-line handling of the host program: one verb, its positional
// arguments, NAME=VALUE assignments and options.
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace pds::shapehost {

struct TVerbSyntax {
    QString Verb;
    int MinPositional = 0;
    int MaxPositional = 0;
    bool Assignments = false;     // NAME=VALUE arguments after the positionals
    QStringList Flags;            // options without a value, e.g. "--dims"
    QStringList ValueOptions;     // options that take one value, e.g. "--json"
    QString Usage;                // the verb's usage line
    bool Available = true;        // false: parsed, but this build cannot run it yet
};

struct TParsedArgs {
    QString Verb;
    QStringList Positional;
    QList<QPair<QString, QString>> Assignments;   // in command-line order
    QStringList Flags;
    QMap<QString, QString> Options;

    bool HasFlag(const QString& flag) const { return Flags.contains(flag); }
    std::optional<QString> Option(const QString& name) const;
};

// The verbs the program knows, with their syntax.
const QList<TVerbSyntax>& VerbSyntaxes();

// The full usage text; verbs this build cannot run are marked so.
QString UsageText();

// Parses argv (without the program name). On a usage error returns nothing
// and sets `error` to a one-line message.
std::optional<TParsedArgs> ParseArgs(const QStringList& args, QString& error);

} // namespace pds::shapehost
