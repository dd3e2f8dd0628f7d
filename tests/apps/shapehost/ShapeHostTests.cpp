/*
 * Checks the host's command line in three layers: ParseArgs on its own, whole runs through
 * RunHost, and WriteOutput, which delivers results. A command line the parser refuses becomes
 * ExitUsage in a run, while one that parses but cannot be carried out ends in ExitFailure. The
 * failure table requires empty standard output and a message on standard error that starts with
 * the program's name.
 */
#include "ShapeHost.h"
#include "ShapeHostArgs.h"
#include "ShapeHostOutput.h"
#include "ShapeHostTestSupport.h"
#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace pds::shapehost {
namespace {

TEST(ShapeHostArgs, ParsesEachVerbsSyntax)
{
    QString error;
    auto shape = ParseArgs({"shape", "ring.js", "RadiusOuter=100", "R=5", "--dims", "--json", "-",
                            "--size", "190x185"},
                           error);
    ASSERT_TRUE(shape) << error.toStdString();
    EXPECT_EQ(shape->Positional, QStringList{"ring.js"});
    // Arguments of the form NAME=VALUE are kept apart from the positional ones, in the order
    // given, and split into name and text. The value is still the string "100" here; nothing has
    // been converted to a number.
    ASSERT_EQ(shape->Assignments.size(), 2);
    EXPECT_EQ(shape->Assignments[0], (QPair<QString, QString>{"RadiusOuter", "100"}));
    EXPECT_TRUE(shape->HasFlag("--dims"));
    EXPECT_EQ(shape->Option("--json"), QString("-"));
    EXPECT_EQ(shape->Option("--size"), QString("190x185"));
    // An option that was not given yields no value, which differs from "-", the value that names
    // standard output.
    EXPECT_FALSE(shape->Option("--dxf"));

    auto gui = ParseArgs({"gui"}, error);
    ASSERT_TRUE(gui);
    EXPECT_TRUE(gui->Positional.isEmpty());

    auto batch = ParseArgs({"batch", "w.xlsx", "--nest", "n.dxf"}, error);
    ASSERT_TRUE(batch);
    EXPECT_EQ(batch->Option("--nest"), QString("n.dxf"));
}

TEST(ShapeHostArgs, RejectsMalformedCommandLines)
{
    const QList<QStringList> bad = {
        {},
        {"frobnicate"},
        {"shape"},                              // no file
        {"shape", "a.js", "--json"},            // option without value
        {"shape", "a.js", "--bogus"},           // unknown option
        {"info", "extra"},                      // too many arguments
        {"parts", "a.dxf", "X=1"},              // assignments only for shapes
        {"template", "r.json", "--dims"},       // flag of another verb
        {"gui", "a.js", "b.js"},
    };
    // The error text is declared inside the loop, so a message left by an earlier case cannot
    // satisfy the check for a later one.
    for (const QStringList& args : bad) {
        QString error;
        EXPECT_FALSE(ParseArgs(args, error)) << args.join(' ').toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ShapeHost, HelpShowsWhatEachVerbAccepts)
{
    const TRun r = RunHost({"--help"});
    ASSERT_EQ(r.Code, ExitOk);
    EXPECT_TRUE(r.Err.isEmpty());
    struct TCase {
        QString Verb;
        QStringList Accepts;
        bool Available;
    };
    const QList<TCase> cases = {
        {"info", {}, true},
        {"shape", {"NAME=VALUE", "--dims", "--json OUT", "--dxf OUT", "--png OUT", "--outline-png OUT", "--size WxH",
                   "--tips N", "--inch"},
         true},
        {"template", {"REQUEST.json|REQUEST.xml", "--json OUT", "--dxf OUT"}, true},
        {"parts", {"DRAWING.dxf"}, true},
        {"tasks", {"TASKS.json"}, false},
        {"batch", {"WORKBOOK.xlsx", "--nest OUT"}, false},
        {"gui", {"[FILE]", "--out NEST.dxf"}, true},
    };
    const QStringList lines = r.Out.split('\n');
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Verb.toStdString());
        QString line;
        // The verb must be followed by a space or end the line, so a longer word with the same
        // beginning does not match.
        for (const QString& l : lines)
            if (l.startsWith("  shapehost " + c.Verb + " ") || l == "  shapehost " + c.Verb)
                line = l;
        ASSERT_FALSE(line.isEmpty()) << r.Out.toStdString();
        for (const QString& part : c.Accepts)
            EXPECT_TRUE(line.contains(part)) << line.toStdString();
        // Compares both ways: an available verb must not carry the note, and an unavailable one
        // must.
        EXPECT_EQ(line.contains("not available in this build"), !c.Available) << line.toStdString();
    }
    for (const QString& verb : QStringList{"tasks", "batch"}) {
        // Both command lines are well formed, so they get past the parser and fail as ExitFailure
        // rather than as a usage error.
        const TRun run = RunHost({verb, "x"});
        EXPECT_EQ(run.Code, ExitFailure) << verb.toStdString();
        EXPECT_EQ(run.Err, QString("shapehost: '%1' is not available in this build\n").arg(verb));
    }
}

TEST(ShapeHost, InfoListsTheLoadedUnitsAndRegistrations)
{
    const TRun r = RunHost({"info"});
    EXPECT_EQ(r.Code, ExitOk);
    EXPECT_TRUE(r.Out.contains("unit\tuDefinedShapes\n"));
    EXPECT_TRUE(r.Err.isEmpty());
}

TEST(ShapeHost, FailuresGiveOneLineAndExitCodes)
{
    const QString dir = testsupport::TempDir();
    // The file has to exist. Otherwise the .xyz case would stop at "no such file", as the missing
    // .js does, and not reach the lookup of its extension.
    QFile f(dir + "plate.xyz");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    struct TCase {
        QStringList Args;
        int Code;
        QString ErrPart;
    };
    const QList<TCase> cases = {
        {{"shape", dir + "missing.js", "--dims"}, ExitFailure, "no such file"},
        {{"shape", dir + "plate.xyz", "--dims"}, ExitFailure, "no shape class is registered for '.xyz'"},
        {{"shape"}, ExitUsage, "needs"},
        {{"nonsense"}, ExitUsage, "unknown verb"},
    };
    for (const TCase& c : cases) {
        const TRun r = RunHost(c.Args);
        EXPECT_EQ(r.Code, c.Code) << c.Args.join(' ').toStdString();
        EXPECT_TRUE(r.Err.startsWith("shapehost: ")) << r.Err.toStdString();
        EXPECT_TRUE(r.Err.contains(c.ErrPart)) << r.Err.toStdString();
        // The single-line rule is checked for ExitFailure only; this test leaves the length of a
        // usage message open.
        if (c.Code == ExitFailure) {
            EXPECT_EQ(r.Err.count('\n'), 1) << r.Err.toStdString();
        }
        EXPECT_TRUE(r.Out.isEmpty());
    }
}

TEST(ShapeHost, WriteOutputToFileOrStandardOutput)
{
    QString error;
    const QString target = testsupport::TempDir() + "out.json";
    FILE* out = std::tmpfile();
    ASSERT_TRUE(WriteOutput(target, "{\"a\":1}", out, error)) << error.toStdString();
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("{\"a\":1}"));
    // A named file receives everything and the stream nothing. ReadAll flushes and rewinds, so it
    // returns the stream's whole content whenever it is called.
    EXPECT_TRUE(ReadAll(out).isEmpty());

    ASSERT_TRUE(WriteOutput("-", "{}", out, error));
    // The text arrives unchanged, without an added newline.
    EXPECT_EQ(ReadAll(out), "{}");
    std::fclose(out);

    // The missing directory makes opening the target fail. No stream is needed, since the target
    // is not "-".
    EXPECT_FALSE(WriteOutput(testsupport::TempDir() + "no/such/dir/x.json", "{}", nullptr, error));
    EXPECT_TRUE(error.contains("cannot write"));
}

} // namespace
} // namespace pds::shapehost
