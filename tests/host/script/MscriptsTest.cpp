/*
 * Drives TMScriptHost from the outside: the tests load JavaScript with AddCode, call its functions
 * through Run and compare the returned value or the EScriptError. Native code takes part through
 * TProbe, which AddObject makes visible to scripts and whose failing methods pass their exceptions
 * through ScriptCall. Code added to one host shares one global object, so later code can call
 * earlier functions and script variables keep their values between runs. Each test therefore
 * builds its own host, and a stack probe is declared before the host so that it outlives it.
 */
#include "host/script/Mscripts.h"

#include <QPointer>
#include <gtest/gtest.h>

#include <stdexcept>

namespace pds::host {
namespace {

// Q_OBJECT in a source file needs the moc include at the end of the file; without it the class's
// meta-object code is not linked in. Q_INVOKABLE and Q_PROPERTY are what make the members
// reachable from JavaScript.
class TProbe : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count WRITE SetCount)
public:
    Q_INVOKABLE double Twice(double v) { return 2 * v; }
    Q_INVOKABLE void Fail(const QString& text)
    {
        // ScriptCall decides by the caller: under a running script the exception turns into a
        // script error at the calling line, while a direct C++ call lets it go on unchanged.
        ScriptCall(this, [&] { throw std::runtime_error(text.toStdString()); });
    }
    Q_INVOKABLE double FailScript()
    {
        // The lambda only throws, so its return type would be deduced as void; naming double makes
        // it match what FailScript returns.
        return ScriptCall(this, [&]() -> double { throw EScriptError("inner failure", "inner.js", 7); });
    }
    int Count() const { return FCount; }
    void SetCount(int c) { FCount = c; }

private:
    // The starting value is part of the expected results: the first test adds it to its sum.
    int FCount = 3;
};

TEST(ScriptHost, AddedObjectsAreReachableAndOwnedOnlyWhenAsked)
{
    // A QPointer turns null when its QObject is destroyed, so the test can see the deletion
    // without touching freed memory.
    QPointer<TProbe> owned = new TProbe;
    auto* borrowed = new TProbe;
    {
        // The inner block ends the host's life before the ownership checks below it.
        TMScriptHost host;
        host.AddObject("A", owned, true);
        host.AddObject("B", borrowed, false);
        host.AddCode("function f(x) { return A.Twice(x) + B.Twice(1) + B.Count; }", "f.js");
        // A.Twice(5) gives 10, B.Twice(1) gives 2 and B.Count is still 3, together 15.
        EXPECT_DOUBLE_EQ(host.Run("f", {host.Value(5.0)}).toNumber(), 15.0);
    }
    EXPECT_TRUE(owned.isNull());   // freed with the host
    EXPECT_EQ(borrowed->Count(), 3); // still the caller's
    delete borrowed;
}

TEST(ScriptHost, ThisMembersAreAlsoGlobal)
{
    TProbe probe;
    TMScriptHost host;
    // The name "this" is a special case: the object's members can then be used bare as well as
    // through this.
    host.AddObject("this", &probe, false);
    host.AddCode("function bare() { return Twice(2); }\n"
                 "function qualified() { return this.Twice(3); }\n"
                 "function prop() { Count = 9; return Count; }\n"
                 "function own() { return typeof deleteLater + typeof objectName + typeof destroyed; }",
                 "this.js");
    EXPECT_DOUBLE_EQ(host.Run("bare").toNumber(), 4.0);
    EXPECT_DOUBLE_EQ(host.Run("qualified").toNumber(), 6.0);
    EXPECT_EQ(host.Run("prop").toInt(), 9);
    // Checked on the probe itself, because a script global named Count that merely hid the
    // property would also have made prop return 9.
    EXPECT_EQ(probe.Count(), 9);
    // Only the class's own members go on the global object.
    EXPECT_EQ(host.Run("own").toString(), "undefinedundefinedundefined");
}

TEST(ScriptHost, FindMethodAnswersFunctionsOnly)
{
    TMScriptHost host;
    // A global variable that holds a number exists by name but cannot be called, so looking up the
    // name alone is not enough for HasMethod.
    host.AddCode("var notAFunction = 1;\nfunction present() { return 1; }", "m.js");
    EXPECT_TRUE(host.FindMethod("present").isCallable());
    EXPECT_TRUE(host.HasMethod("present"));
    EXPECT_FALSE(host.HasMethod("notAFunction"));
    EXPECT_FALSE(host.HasMethod("absent"));
    EXPECT_TRUE(host.FindMethod("absent").isUndefined());
}

struct TErrorCase {
    const char* Name;
    const char* Code;      // added as "/scripts/case.js"
    const char* Function;  // run after adding; null: the error comes from AddCode
    const char* Message;   // part of the message
    // Counted from 1; 0 means that no line is known. A thrown string carries no stack as an Error
    // does, and a function that was never defined has no place in the code.
    int Line;
};

TEST(ScriptHost, ErrorsCarryMessageFileAndLine)
{
    const TErrorCase cases[] = {
        {"syntax", "var a = 1;\nvar b = ;\n", nullptr, "Expected token", 2},
        {"top-level throw", "var a = 1;\n\nthrow 'top failed';", nullptr, "top failed", 3},
        {"run-time", "function f() {\n  var o = null;\n  return o.x;\n}", "f", "null", 3},
        {"thrown error", "function f() {\n  throw new Error('bad size');\n}", "f", "bad size", 2},
        {"thrown text", "function f() {\n  throw 'plain text';\n}", "f", "plain text", 0},
        {"undefined call", "function f() {\n\n  missing();\n}", "f", "missing", 3},
        {"no such function", "function f() {}", "g", "no function \"g\"", 0},
    };
    for (const TErrorCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh host for each case keeps the functions of one case from answering for another.
        TMScriptHost host;
        try {
            host.AddCode(QString::fromUtf8(c.Code), "/scripts/case.js");
            // Reached only when AddCode did not throw. For a case without a function the assertion
            // leaves the test here, before Run is given a null name.
            ASSERT_NE(c.Function, nullptr) << "AddCode should have failed";
            host.Run(c.Function);
            FAIL() << "no error";
        } catch (const EScriptError& e) {
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.Message().toStdString();
            // The file is expected even where the line is 0, as for the absent "g".
            EXPECT_EQ(e.FileName(), "/scripts/case.js");
            EXPECT_EQ(e.Line(), c.Line);
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains("/scripts/case.js"));
        }
    }
}

TEST(ScriptHost, FileNamesLoseQtPrefixes)
{
    EXPECT_EQ(TMScriptHost::CleanFileName("file:///tmp/a.js"), "/tmp/a.js");
    // The prefix is removed repeatedly, not just once.
    EXPECT_EQ(TMScriptHost::CleanFileName("file:file:///tmp/a.js"), "/tmp/a.js");
    EXPECT_EQ(TMScriptHost::CleanFileName("file:rel/法兰.js"), QString::fromUtf8("rel/法兰.js"));
    EXPECT_EQ(TMScriptHost::CleanFileName("/tmp/a.js"), "/tmp/a.js");

    TMScriptHost host;
    // The space and the Chinese characters would be percent-encoded in a URL; the error has to
    // give the name back as it was passed in.
    host.AddCode("function f() {\n  nothing();\n}", QString::fromUtf8("/tmp/零件 1.js"));
    try {
        host.Run("f");
        FAIL();
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.FileName(), QString::fromUtf8("/tmp/零件 1.js"));
    }
}

TEST(ScriptHost, EngineStaysUsableAfterErrors)
{
    TMScriptHost host;
    // The counter n shows that state survives errors: the two failed runs of bad leave it at 2,
    // and later returns 3.
    host.AddCode("var n = 0;\nfunction bad() { n++; throw new Error('x'); }\nfunction good() { return n; }", "u.js");
    EXPECT_THROW(host.Run("bad"), EScriptError);
    EXPECT_THROW(host.AddCode("function (", "broken.js"), EScriptError);
    EXPECT_THROW(host.Run("bad"), EScriptError);
    EXPECT_EQ(host.Run("good").toInt(), 2);
    host.AddCode("function later() { return good() + 1; }", "later.js");
    EXPECT_EQ(host.Run("later").toInt(), 3);
}

TEST(ScriptHost, ExceptionsOfCalledMethodsBecomeScriptErrors)
{
    TProbe probe;
    TMScriptHost host;
    host.AddObject("P", &probe, false);
    host.AddCode("function f() {\n  P.Fail('kernel refused');\n}\n"
                 "function caught() { try { P.Fail('x'); } catch (e) { return 'caught ' + e.message; } }\n"
                 "function nested() {\n  return P.FailScript();\n}",
                 "calls.js");
    try {
        host.Run("f");
        FAIL();
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.Message(), "kernel refused");
        EXPECT_EQ(e.FileName(), "calls.js");
        // The line is that of the P.Fail call in the script, not a place in the C++ code.
        EXPECT_EQ(e.Line(), 2);
    }
    EXPECT_EQ(host.Run("caught").toString(), "caught x");
    // A script error raised by a nested run keeps its own place.
    try {
        host.Run("nested");
        FAIL();
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.Message(), "inner failure");
        EXPECT_EQ(e.FileName(), "inner.js");
        EXPECT_EQ(e.Line(), 7);
    }
    // Called from C++ rather than from a script, the exception goes on.
    EXPECT_THROW(probe.Fail("direct"), std::runtime_error);
}

TEST(ScriptHost, TimeLimitStopsRunawayScripts)
{
    TMScriptHost host;
    host.SetTimeLimit(200);
    host.AddCode("function spin() { for (;;) {} }\nfunction quick(x) { return x + 1; }", "spin.js");
    try {
        host.Run("spin");
        FAIL();
    } catch (const EScriptError& e) {
        EXPECT_TRUE(e.Message().contains("time limit")) << e.Message().toStdString();
        EXPECT_EQ(e.FileName(), "spin.js");
    }
    // The next run starts afresh and is not cut short.
    EXPECT_EQ(host.Run("quick", {host.Value(1)}).toInt(), 2);
    // The limit also covers top-level code that runs while it is being added, and the run after it
    // must again start with a clear state.
    EXPECT_THROW(host.AddCode("while (true) {}", "top.js"), EScriptError);
    EXPECT_EQ(host.Run("quick", {host.Value(2)}).toInt(), 3);
}

TEST(ScriptHost, ScriptsGetNoFileProcessOrNetworkObjects)
{
    TMScriptHost host;
    // typeof does not throw for an undeclared name, so every missing object shows up as
    // "undefined" in the joined list.
    host.AddCode("function kinds() { return [typeof XMLHttpRequest, typeof require, typeof process, typeof Qt,"
                 " typeof print, typeof console, typeof ActiveXObject, typeof WScript].join(); }",
                 "s.js");
    EXPECT_EQ(host.Run("kinds").toString(),
              "undefined,undefined,undefined,undefined,undefined,undefined,undefined,undefined");
    EXPECT_THROW(host.AddCode("import('/etc/hostname');", "imp.js"), EScriptError);
}

TEST(ScriptHost, ValuesConvertBothWays)
{
    TMScriptHost host;
    // typeof null is "object" in JavaScript, so null has to be tested first.
    host.AddCode("function kind(v) { return v === null ? 'null' : typeof v; }", "v.js");
    EXPECT_EQ(host.Run("kind", {host.Value(QVariant(2.5))}).toString(), "number");
    EXPECT_EQ(host.Run("kind", {host.Value(QVariant(7))}).toString(), "number");
    EXPECT_EQ(host.Run("kind", {host.Value(QVariant(QString("s")))}).toString(), "string");
    // An invalid QVariant arrives as null, not as undefined.
    EXPECT_EQ(host.Run("kind", {host.Value(QVariant())}).toString(), "null");
    EXPECT_EQ(host.Run("kind", {host.Object(nullptr)}).toString(), "null");
}

} // namespace
} // namespace pds::host

#include "MscriptsTest.moc"
