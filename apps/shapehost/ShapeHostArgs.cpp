/*
 * Turns the raw argument list into a TParsedArgs, guided by one table of verbs that also supplies
 * the usage text. ParseArgs finds the verb's row, then walks the remaining arguments once, sorting
 * them into flags, options, assignments and positionals by what that row permits. The first
 * mismatch ends parsing with a message and no result, so callers can rely on the row's positional
 * counts.
 */
#include "ShapeHostArgs.h"

namespace pds::shapehost {

// An absent option gives nullopt, which stays distinct from one given with an empty value.
std::optional<QString> TParsedArgs::Option(const QString& name) const
{
    const auto it = Options.constFind(name);
    if (it == Options.constEnd())
        return std::nullopt;
    return *it;
}

const QList<TVerbSyntax>& VerbSyntaxes()
{
    // Built on the first call and kept until the program ends, so ParseArgs can hold a pointer to
    // a row. Rows that omit the last field count as available.
    static const QList<TVerbSyntax> verbs = {
        {"info", 0, 0, false, {}, {}, "shapehost info"},
        {"shape", 1, 1, true, {"--dims", "--inch"}, {"--json", "--dxf", "--png", "--outline-png", "--size", "--tips"},
         "shapehost shape FILE [NAME=VALUE ...] [--dims] [--json OUT] [--dxf OUT] [--png OUT] "
         "[--outline-png OUT] [--size WxH] [--tips N] [--inch]"},
        {"template", 1, 1, false, {}, {"--json", "--dxf"},
         "shapehost template REQUEST.json|REQUEST.xml [--json OUT] [--dxf OUT]"},
        {"parts", 1, 1, false, {}, {}, "shapehost parts DRAWING.dxf"},
        {"tasks", 1, 1, false, {}, {}, "shapehost tasks TASKS.json", false},
        {"batch", 1, 1, false, {}, {"--nest"}, "shapehost batch WORKBOOK.xlsx [--nest OUT]", false},
        {"gui", 0, 1, false, {}, {"--out", "--png"}, "shapehost gui [FILE] [--out NEST.dxf] [--png DIALOG.png]"},
        {"define", 1, 1, true, {"--inch"}, {"--out"}, "shapehost define FILE [NAME=VALUE ...] [--inch] [--out NEST.dxf]"},
    };
    return verbs;
}

QString UsageText()
{
    QString text = "usage:\n";
    for (const TVerbSyntax& v : VerbSyntaxes())
        text += "  " + v.Usage + (v.Available ? QString() : QString("   (not available in this build)")) + "\n";
    text += "OUT may be - for standard output.\n";
    return text;
}

std::optional<TParsedArgs> ParseArgs(const QStringList& args, QString& error)
{
    if (args.isEmpty()) {
        error = "no verb given";
        return std::nullopt;
    }
    const TVerbSyntax* syntax = nullptr;
    for (const TVerbSyntax& v : VerbSyntaxes())
        if (v.Verb == args.first())
            syntax = &v;
    if (!syntax) {
        error = QString("unknown verb '%1'").arg(args.first());
        return std::nullopt;
    }

    TParsedArgs parsed;
    parsed.Verb = syntax->Verb;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.startsWith("--")) {
            if (syntax->Flags.contains(a)) {
                if (!parsed.Flags.contains(a))
                    parsed.Flags << a;
            } else if (syntax->ValueOptions.contains(a)) {
                if (i + 1 >= args.size()) {
                    error = QString("option %1 needs a value").arg(a);
                    return std::nullopt;
                }
                // The next argument is taken whatever it looks like, so --json --dxf stores --dxf
                // as the file; a repeated option keeps its last value.
                parsed.Options[a] = args[++i];
            } else {
                error = QString("unknown option %1 for '%2'").arg(a, syntax->Verb);
                return std::nullopt;
            }
            continue;
        }
        const qsizetype eq = a.indexOf('=');
        // A name needs at least one character and the required positionals come first, so "shape
        // a=b.js" reads a=b.js as the file. The split is at the first equals sign: X=1=2 gives X
        // and 1=2.
        if (syntax->Assignments && eq > 0 && parsed.Positional.size() >= syntax->MinPositional) {
            parsed.Assignments.append({a.left(eq), a.mid(eq + 1)});
            continue;
        }
        // Once an assignment has been seen, no further positional is accepted.
        if (!parsed.Assignments.isEmpty() || parsed.Positional.size() >= syntax->MaxPositional) {
            error = QString("unexpected argument '%1'").arg(a);
            return std::nullopt;
        }
        parsed.Positional << a;
    }
    if (parsed.Positional.size() < syntax->MinPositional) {
        error = QString("'%1' needs %2 argument(s)").arg(syntax->Verb).arg(syntax->MinPositional);
        return std::nullopt;
    }
    return parsed;
}

} // namespace pds::shapehost
