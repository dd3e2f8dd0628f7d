// What one script run may not do: keep the host waiting (a loop in a getter
// of what it threw, in a toString of what it returned, anywhere in a script
// of the program folder), flood the user with messages, or crash the process
// through a built-in that recurses natively. And what "StdType" answers mean.
#include "ScriptTestSupport.h"

#include "host/app/Kqapplc.h"
#include "host/script/Mscripts.h"
#include "script/uScriptShapes.h"
#include "shapes/uDefinedShapes.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace pds::testing {
namespace {

using host::EScriptError;
using host::TMScriptHost;

// Runs scripts that loop, allocate, send messages or nest too deeply and checks that the host gets
// an EScriptError or a plain value back instead of hanging. Some tests drive a whole shape script
// through TScriptShapes, written to disk with the contract stubs added; others feed code straight
// into a bare TMScriptHost. Limits are set on one host, except for the program-folder limit, which
// is global state that its test must put back. The 300 ms here keep the looping cases short, and
// the program-folder test expects this number in its message.
constexpr int ShortLimitMs = 300;

class ScriptRunLimits : public ScriptUnitTest {};

// (Numbers out of range and fractions: ScriptEngine.CaptionsComeFromTheStandardType.)
TEST_F(ScriptRunLimits, StdTypeIsAnIntegerFrom0To29OrNone)
{
    struct TCase {
        const char* Result;
        int StdType;
    };
    // Result is pasted as source text after "return", so "'abc'" arrives as a string and "{}" as
    // an empty object. A whole number in range is kept; the other values give NoStdShapeType
    // rather than an error.
    const TCase cases[] = {
        {"7", 7},
        {"undefined", NoStdShapeType},   // was a ring (type 0)
        {"null", NoStdShapeType},        // stopped the shape loading
        {"'abc'", NoStdShapeType},
        {"{}", NoStdShapeType},
        {"{ toString: function () { for (;;) {} } }", NoStdShapeType},   // never read
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Result);
        // arg() is applied before ContractStubs() is appended, so a percent sign in the stubs
        // can't be taken for a placeholder.
        const QString file = WriteScript(QString("stdtype%1.js").arg(n++),
                                         QString("function StdType() { return %1; }\n"
                                                 "function DimensionsInitial() { AddDimFloat('W', 'W', 1, 9, 0); }\n")
                                                 .arg(QLatin1String(c.Result)) +
                                             ContractStubs());
        TScriptShapes engine(file);
        EXPECT_EQ(engine.StdType(), c.StdType);
    }
}

// Every read of what a script threw or returned stays under the time limit.
TEST_F(ScriptRunLimits, ThrownAndReturnedValuesAreReadUnderTheTimeLimit)
{
    // The two functions come after the stubs because in JavaScript the last declaration of a name
    // wins. Both return the same object, whose toString never ends.
    const QString file = WriteScript("reads.js", "function DimensionsInitial() {}\n" + ContractStubs() +
                                                     "var loop = { toString: function () { for (;;) {} } };\n"
                                                     "function GetTitle(lcid) { return loop; }\n"
                                                     "function ElbowNumbers() { return loop; }\n");
    TScriptShapes engine(file);
    // Set after construction, so loading still runs under the ordinary limit and just the two
    // calls below get the short one.
    engine.ScriptHost().SetTimeLimit(ShortLimitMs);
    // A title that can't be read becomes an empty string, while the elbow numbers below raise an
    // error for the same object.
    EXPECT_EQ(engine.GetTitle(2052), "");
    try {
        engine.GetElbowNumbers();
        ADD_FAILURE() << "no error";
    } catch (const EScriptError& e) {
        EXPECT_TRUE(e.Message().contains("(an object) cannot be converted")) << e.Message().toStdString();
    }

    struct TCase {
        const char* Code;
        // True runs Code while the script is being added; false wraps it in f and runs it through
        // Run, so both ways into the engine are covered.
        bool TopLevel;
        const char* Message;
    };
    const TCase cases[] = {
        {"throw { get message() { for (;;) {} } };", false, "stopped"},
        {"throw { toString: function () { for (;;) {} } };", false, "stopped"},
        {"throw { message: 'm', get fileName() { for (;;) {} } };", false, "stopped"},
        {"throw { get message() { throw 1; } };", false, "whose message cannot be read"},
        {"throw { get message() { for (;;) {} } };", true, "stopped"},
        {"throw new Error('plain');", false, "plain"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Code);
        // A new host for each case, so a stopped run can't affect the next one.
        TMScriptHost host;
        host.SetTimeLimit(ShortLimitMs);
        try {
            if (c.TopLevel) {
                host.AddCode(QString::fromLatin1(c.Code), "thrown.js");
            } else {
                host.AddCode("function f() {\n  " + QString::fromLatin1(c.Code) + "\n}\n", "thrown.js");
                host.Run("f");
            }
            ADD_FAILURE() << "no error";
        } catch (const EScriptError& e) {
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.Message().toStdString();
            // This holds for the looping fileName getter too, so the reported name must not depend
            // on what the thrown object says.
            EXPECT_EQ(e.FileName(), "thrown.js");
        }
    }
}

TEST_F(ScriptRunLimits, ScriptsOfTheProgramFolderHaveATimeLimitOfTheirOwn)
{
    EXPECT_EQ(ProgramScriptTimeLimit(), DefaultProgramScriptTimeLimitMs);
    // Kept so that the end of the test can restore it; a null array means the variable was not
    // set, which is different from set but empty.
    const QByteArray programDir = qgetenv("SHAPEHOST_PROGRAM_DIR");
    const QString dir = testsupport::TempDir();
    const QString file = WriteScript("looping.js", "function DimensionsInitial() { for (;;) {} }\n" + ContractStubs());
    // The variable has to name the test's folder before the engine is built, because the
    // constructor already runs DimensionsInitial and applies the limit there.
    qputenv("SHAPEHOST_PROGRAM_DIR", dir.toUtf8());
    SetProgramScriptTimeLimit(ShortLimitMs);
    try {
        TScriptShapes engine(file);
        ADD_FAILURE() << "constructed";
    } catch (const EScriptError& e) {
        EXPECT_TRUE(e.Message().contains("time limit of 300 ms")) << e.Message().toStdString();
    }
    // Zero means back to the default, as the next check shows. Without this reset later tests in
    // the process would run under 300 ms.
    SetProgramScriptTimeLimit(0);
    EXPECT_EQ(ProgramScriptTimeLimit(), DefaultProgramScriptTimeLimitMs);
    if (programDir.isNull())
        qunsetenv("SHAPEHOST_PROGRAM_DIR");
    else
        qputenv("SHAPEHOST_PROGRAM_DIR", programDir);
}

TEST_F(ScriptRunLimits, OneRunSendsABoundedNumberOfMessages)
{
    struct TCase {
        const char* Call;
        const char* Message;
        // Messages that got through before the error. A loop of 1000 is stopped at the 101st call
        // with 100 delivered; the overlong text is refused whole, so 0. Joining 200002 empty
        // elements puts 200001 separators between them, hence the length in the message.
        int Sent;
    };
    const TCase cases[] = {
        {"for (var i = 0; i < 1000; i++) ShowMsg('m' + i);", "ShowMsg: the script sent more than 100 messages", 100},
        {"for (var i = 0; i < 1000; i++) CAD.ShowMessage('m');", "ShowMessage: the script sent more than 100", 100},
        {"ShowMsg(new Array(200002).join('x'));", "ShowMsg: a message of 200001 characters is longer than 100000", 0},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Call);
        TScriptShapes engine(WriteScript(QString("messages%1.js").arg(n++),
                                         "function DimensionsInitial() {}\n" + ContractStubs() +
                                             "function VariableChange(n, v) {\n  " + QLatin1String(c.Call) + "\n}\n"));
        // Created after the engine, so nothing sent while loading is counted.
        host::TMessageRecorder messages;
        try {
            engine.SetVariable("x", 1);
            ADD_FAILURE() << "no error";
        } catch (const EScriptError& e) {
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.Message().toStdString();
            EXPECT_EQ(e.Line(), 6);
        }
        EXPECT_EQ(messages.Texts().size(), c.Sent);
    }
    // The count starts again with every run.
    TScriptShapes engine(WriteScript("messages-again.js", "function DimensionsInitial() {}\n" + ContractStubs() +
                                                              "function VariableChange(n, v) { ShowMsg(n); }\n"));
    host::TMessageRecorder messages;
    // 150 runs of one message each pass the bound of 100 in total, so a count kept for the
    // engine's whole life would fail here.
    for (int i = 0; i < 150; ++i)
        engine.SetVariable("x", i);
    EXPECT_EQ(messages.Texts().size(), 150);
}

TEST(ScriptMemory, ARunThatTakesTooMuchMemoryIsStopped)
{
    TMScriptHost host;
    // Long enough for the memory limit to be reached first; a short time limit would end the run
    // with a different message.
    host.SetTimeLimit(60000);
    // 64 shifted left by 20 is 67108864 bytes, the "64 MB" of the expected text.
    host.SetMemoryLimit(std::size_t(64) << 20);
    // The arrays stay reachable through keep, so garbage collection can't free them and memory
    // really grows. At 8 bytes a number, one array is about 80 kB and some 800 of them reach the
    // limit.
    host.AddCode("function grow() {\n  var keep = [];\n  for (;;) keep.push(new Array(10000).fill(0.5));\n}\n"
                 "function small() { return new Array(1000).fill(1).length; }\n",
                 "grow.js");
    try {
        host.Run("grow");
        ADD_FAILURE() << "no error";
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.Message(), "The script was stopped: \"grow\" took more than 64 MB of memory");
    }
    // Frees what grow left behind before small runs under the same limit.
    host.Engine().collectGarbage();
    EXPECT_EQ(host.Run("small").toInt(), 1000);   // the engine goes on working
}

// Built-ins that used to recurse natively are bounded by the engine's call
// depth now; they still do what they did for ordinary values.
TEST(ScriptBuiltIns, DeeplyNestedValuesRaiseInsteadOfCrashing)
{
    TMScriptHost host;
    // deep wraps the array in a loop, so building 50000 levels needs no recursion and just the
    // built-in under test goes deep. caught turns an exception into its name, which lets the table
    // compare plain strings.
    host.AddCode("function deep() { var a = []; for (var i = 0; i < 50000; i++) a = [a]; return a; }\n"
                 "function caught(f) { try { return String(f()); } catch (e) { return e.name; } }\n");
    struct TCase {
        const char* Expression;
        const char* Result;
    };
    // In the join case the inner array uses its own comma and null and undefined become empty,
    // giving "1-2,3---x". An array that contains itself prints as empty at that spot, hence
    // "1,,2". A flat depth of 1.5 is cut to 1 and '2' is read as a number.
    const TCase cases[] = {
        {"caught(function () { return String(deep()); })", "RangeError"},
        {"caught(function () { return deep().join(); })", "RangeError"},
        {"caught(function () { return deep().toLocaleString(); })", "RangeError"},
        {"caught(function () { return deep().flat(Infinity).length; })", "RangeError"},
        {"typeof Proxy", "undefined"},
        {"[1, [2, 3], null, undefined, 'x'].join('-')", "1-2,3---x"},
        {"String([1, [2, [3]]]) + '|' + [].toString() + '|' + [7].join()", "1,2,3||7"},
        {"(function () { var a = [1]; a.push(a, 2); return String(a); })()", "1,,2"},
        {"[1, [2, [3, [4]]]].flat().length + ',' + [1, [2, [3, [4]]]].flat(Infinity).join('')", "3,1234"},
        {"JSON.stringify([[[1]]].flat(1.5)) + JSON.stringify([[[1]]].flat('2')) + [].flat.length", "[[1]][1]0"},
        {"Object.keys([]).length + ',' + Array.prototype.propertyIsEnumerable('join')", "0,false"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expression);
        // A top-level var becomes a property of the global object, where the next line reads it;
        // each case overwrites the last. All cases share one host, so it must still work after the
        // RangeErrors.
        host.AddCode(QString("var result = %1;").arg(QLatin1String(c.Expression)));
        EXPECT_EQ(host.Engine().globalObject().property("result").toString(), c.Result);
    }
}

} // namespace
} // namespace pds::testing
