// The shape-script engine: loading, dimensions and their captions, values,
// validation, outline, preview, annotations and the handling of script errors.
#include "ScriptTestSupport.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqsettings.h"
#include "host/app/Neststrs.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"
#include "support/GeometryAsserts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace pds::testing {
namespace {

using host::EScriptError;

// A global of the engine's script, as text.
QString ScriptGlobal(TScriptShapes& engine, const char* name)
{
    // A global that the script never defined comes back as the text "undefined", not as an empty
    // string, so a test that expects "" also proves that the variable exists.
    return engine.ScriptHost().Engine().globalObject().property(name).toString();
}

// Captions in the order the script declared its dimensions, so that a test can compare the whole
// set with one list.
QStringList Captions(const TScriptShapes& engine)
{
    QStringList captions;
    for (const auto& e : engine.Dimensions())
        captions << e->Dimension.Caption;
    return captions;
}

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class ScriptEngine : public ScriptUnitTest {};

TEST_F(ScriptEngine, LoadsAFileAndDeclaresItsDimensions)
{
    TScriptShapes engine(FixtureScript("plate.js"));
    EXPECT_EQ(engine.StdType(), NoStdShapeType);
    EXPECT_EQ(engine.OnlineID(), -1);

    TShapeDimensionList dims;
    engine.GetDimensions(dims);
    ASSERT_EQ(dims.Count(), 5);
    EXPECT_EQ(dims[0].Name, "Width");
    EXPECT_EQ(dims[0].Caption, QString::fromUtf8("宽"));
    EXPECT_EQ(dims[0].DataType, varDouble);
    EXPECT_EQ(dims[0].Default, 100.0);
    // Data starts equal to Default. The record is the declaration, so a later SetDimension leaves
    // it alone and changes the Value held beside it.
    EXPECT_EQ(dims[0].Data, 100.0);
    EXPECT_EQ(dims[0].Max, 1000.0);
    EXPECT_EQ(dims[0].Min, 1.0);
    EXPECT_EQ(dims[0].Format, ",0.###");
    EXPECT_EQ(dims[3].DataType, varInteger);
    EXPECT_EQ(dims[3].Default, 4.0);
    EXPECT_EQ(dims[3].Max, 10.0);
    // QVariant compares numbers across numeric types, so a double 4.0 would equal an int 4. The
    // type id is what proves that an integer dimension stores an int.
    EXPECT_EQ(engine.Dimensions()[3]->Value.typeId(), QMetaType::Int);
    // A string dimension: -1 as default, bounds 100 and 0, the text as value.
    EXPECT_EQ(dims[4].DataType, varString);
    EXPECT_EQ(dims[4].Default, -1.0);
    EXPECT_EQ(dims[4].Max, 100.0);
    EXPECT_EQ(dims[4].Min, 0.0);
    EXPECT_EQ(engine.Dimensions()[4]->Value, QVariant(QString("P")));
    // Each dimension entry points back to its engine; the check compares addresses, so a copy of
    // the engine would not do.
    EXPECT_EQ(engine.Dimensions()[0]->Owner(), &engine);
}

TEST_F(ScriptEngine, ScriptSeesTheEngineCadAndGraphics)
{
    // "DimensionsInitial" runs inside the constructor, so the helpers, CAD and Graphics must be
    // bound before it is called. Reading this.AddDimFloat also checks that "this" is the global
    // object in a plain call.
    TScriptShapes engine(QStringList{"var kinds = '';",
                                     "function DimensionsInitial() {",
                                     "  kinds = [typeof this.AddDimFloat, typeof AddDimInt, typeof AddDimString,",
                                     "           typeof Param, typeof ShowMsg, typeof CAD.NewPolyline,",
                                     "           typeof Graphics.DrawArrow, typeof SetDimension + typeof CalcShapes].join();",
                                     "}",
                                     ContractStubs()},
                         -1);
    // Seven names are functions. The eighth element glues two typeof results together, so
    // "undefinedundefined" means that neither SetDimension nor CalcShapes is visible to a script.
    EXPECT_EQ(ScriptGlobal(engine, "kinds"),
              "function,function,function,function,function,function,function,undefinedundefined");
}

TEST_F(ScriptEngine, ShowMsgReachesTheUser)
{
    // The recorder has to exist before the engine, because ShowMsg is called while the constructor
    // runs.
    host::TMessageRecorder messages;
    TScriptShapes engine(QStringList{"function DimensionsInitial() { ShowMsg('检查参数'); }", ContractStubs()}, -1);
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8("检查参数")});
}

TEST_F(ScriptEngine, CaptionsComeFromTheStandardType)
{
    // Declares RadiusOuter, HoleCount (int), radiusouter, CornerHoleRadius
    // and a string dimension Height.
    const QString body = "function DimensionsInitial() {\n"
                         "  AddDimFloat('RadiusOuter', 'R1', 100, 0, 0);\n"
                         "  AddDimInt('HoleCount', 'N', 4, 0, 0);\n"
                         "  AddDimFloat('radiusouter', 'r', 1, 0, 0);\n"
                         "  AddDimFloat('CornerHoleRadius', 'C', 1, 0, 0);\n"
                         "  AddDimString('Height', 'H', 'x');\n"
                         "}\n" +
                         ContractStubs();
    const QString outer = QString::fromUtf8("外圆半径");
    // One script variant: the body its "StdType" gets, the type the engine must settle on, the
    // captions in declaration order, and the name of the standard shape, empty when there is none.
    struct TCase {
        const char* StdType;   // the body of "StdType"; null: the script has none
        int Type;
        QStringList Captions;
        QString Name;
    };
    // A caption is replaced when the type knows the dimension's name. Under type 0 RadiusOuter
    // gets the standard text while radiusouter keeps "r", so case counts here, unlike in
    // SetDimension. CornerHoleRadius reads differently under types 4 and 5, so the text depends on
    // the type as well as the name. Type 12 has a name but no caption for these dimensions, and
    // the string dimension Height keeps "H" throughout.
    const QList<TCase> cases = {
        {nullptr, -1, {"R1", "N", "r", "C", "H"}, ""},
        {"return 0;", 0, {outer, "N", "r", "C", "H"}, QString::fromUtf8("圆环")},
        {"return 1;", 1, {outer, QString::fromUtf8("螺孔个数"), "r", "C", "H"}, QString::fromUtf8("法兰")},
        {"return 4;", 4, {"R1", "N", "r", QString::fromUtf8("螺孔半径"), "H"}, QString::fromUtf8("带螺孔的矩形")},
        {"return 5;", 5, {"R1", "N", "r", QString::fromUtf8("边角孔半径"), "H"}, QString::fromUtf8("带圆孔的矩形法兰")},
        {"return 12;", 12, {"R1", "N", "r", "C", "H"}, QString::fromUtf8("平口偏心圆锥台")},
        // anything but an integer 0 to 29 means no standard type
        {"return 256;", -1, {"R1", "N", "r", "C", "H"}, ""},
        {"return '3';", -1, {"R1", "N", "r", "C", "H"}, ""},
        {"return 2.5;", -1, {"R1", "N", "r", "C", "H"}, ""},
        {"return -7;", -1, {"R1", "N", "r", "C", "H"}, ""},
    };
    int n = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.StdType ? c.StdType : "no StdType");
        // The counter is put in front of the shared body together with "StdType", so a script
        // without that function has no "asked" at all. That is why the count below is checked
        // conditionally.
        const QString stdType =
            c.StdType ? QString("var asked = 0;\nfunction StdType() { asked++; %1 }\n").arg(c.StdType) : QString();
        // n gives each variant a file of its own: captions0.js, captions1.js and so on.
        TScriptShapes engine(WriteScript(QString("captions%1.js").arg(n++), stdType + body));
        EXPECT_EQ(Captions(engine), c.Captions);
        EXPECT_EQ(engine.StdType(), c.Type);
        EXPECT_EQ(engine.GetStdName(), c.Name);
        // By now the constructor has captioned the numeric dimensions, and StdType and GetStdName
        // have been read, so a count of 1 covers all of these uses. It holds for refused answers
        // too: after "return 256;" the engine keeps -1 and does not ask again.
        if (c.StdType) {
            EXPECT_EQ(ScriptGlobal(engine, "asked"), "1");   // asked once, then kept
        }
    }
}

TEST_F(ScriptEngine, IntegerDimensionsRoundFractionalNumbers)
{
    // Halves go to the even neighbour: 2.5 becomes 2, where rounding away from zero would give 3,
    // and -1.5 becomes -2. 9.7 simply goes to the nearest whole number, 10. The default and both
    // bounds are treated alike.
    TScriptShapes engine(QStringList{"function DimensionsInitial() { AddDimInt('N', 'N', 2.5, 9.7, -1.5); }",
                                     "function bad() { AddDimInt('M', 'M', NaN, 1, 0); }", ContractStubs()},
                         -1);
    const TShapeDimension& d = engine.Dimensions()[0]->Dimension;
    EXPECT_EQ(d.Default, 2.0);
    EXPECT_EQ(d.Max, 10.0);
    EXPECT_EQ(d.Min, -2.0);
    EXPECT_EQ(engine.Dimensions()[0]->Value, QVariant(2));
    // NaN has no whole number to round to, so AddDimInt raises. "bad" is run by hand on an engine
    // that already holds N, which lets the next check show that the refused dimension was not
    // added.
    EXPECT_THROW(engine.ScriptHost().Run("bad"), EScriptError);
    EXPECT_EQ(engine.Dimensions().size(), 1u);
}

TEST_F(ScriptEngine, StandardTypeIsAskedAtFirstNeedOnly)
{
    // No float or integer dimension: "StdType" waits for the first reading.
    TScriptShapes engine(WriteScript("lazy.js", "var asked = 0;\n"
                                                "function StdType() { asked++; return 9; }\n"
                                                "function DimensionsInitial() { AddDimString('S', 'S', 'a'); }\n" +
                                                    ContractStubs()));
    // This must be read before StdType(), since that call is what makes the script count to 1.
    EXPECT_EQ(ScriptGlobal(engine, "asked"), "0");
    EXPECT_EQ(engine.StdType(), 9);
    // The second reading must come from the kept answer; asking the script again would leave
    // "asked" at 2.
    EXPECT_EQ(engine.StdType(), 9);
    EXPECT_EQ(ScriptGlobal(engine, "asked"), "1");
}

TEST_F(ScriptEngine, EngineFromLinesNeverAsksTheStandardType)
{
    const QStringList lines = {"var asked = 0;",
                               "function StdType() { asked++; return 0; }",
                               "function DimensionsInitial() { AddDimFloat('RadiusOuter', 'R1', 1, 0, 0); }",
                               ContractStubs()};
    // The function would answer 0, the type that captions RadiusOuter in the table above. "R1"
    // surviving and "asked" staying 0 show that an engine built from lines does not consult it,
    // even with a float dimension present.
    TScriptShapes engine(lines, 7);
    EXPECT_EQ(engine.StdType(), NoStdShapeType);
    EXPECT_EQ(Captions(engine), QStringList{"R1"});
    EXPECT_EQ(ScriptGlobal(engine, "asked"), "0");
    EXPECT_EQ(engine.OnlineID(), -1);
}

TEST_F(ScriptEngine, ParamReadsTheFirstNumberIgnoringCase)
{
    TScriptShapes engine(
        QStringList{"function DimensionsInitial() {",
                    "  AddDimFloat('Width', 'a', 10, 0, 0);",
                    "  AddDimFloat('WIDTH', 'b', 20, 0, 0);",
                    "  AddDimInt('Count', 'c', 3, 0, 0);",
                    "  AddDimString('Label', 'd', 'x');",
                    "  AddDimString('Mixed', 'e', '1');",
                    "  AddDimFloat('mixed', 'f', 2.5, 0, 0);",
                    "}",
                    "function ask(name, def) { return Param(name, def); }",
                    ContractStubs()},
        -1);
    // Goes through the script's own "ask", so the number is what a script gets from Param,
    // conversions in both directions included.
    auto param = [&](const char* name, double def) {
        return engine.ScriptHost().Run("ask", {engine.ScriptHost().Value(name), engine.ScriptHost().Value(def)})
            .toNumber();
    };
    EXPECT_EQ(param("width", -1), 10.0);   // the first of two, any case
    EXPECT_EQ(param("Count", -1), 3.0);    // an integer is a number too
    EXPECT_EQ(param("Label", -1), -1.0);   // a text is none
    EXPECT_EQ(param("MIXED", -1), 2.5);    // the search goes on past the text
    EXPECT_EQ(param("none", 7), 7.0);
    // The host-side Param follows the same lookup without passing through the script.
    EXPECT_EQ(engine.Param("Width", 0), 10.0);

    // The lower-case name reaches the dimension declared as Count, and the script's next Param
    // call sees the new value at once.
    engine.SetDimension("count", 8.0);
    EXPECT_EQ(param("Count", -1), 8.0);
    engine.SetDimension("Width", 4);
    EXPECT_EQ(param("width", -1), 4.0);
}

TEST_F(ScriptEngine, ValuesReachTheScriptInTheTypeOfTheirDimensionsKind)
{
    // A case with a valid Stored must be accepted and kept in exactly that type; otherwise Error
    // is the full text of the refusal.
    struct TCase {
        const char* Name;
        QVariant Value;
        QVariant Stored;   // invalid: refused
        QString Error;
    };
    // Text is trimmed and parsed, so " 7 " becomes the int 7. 3e9 is whole but beyond the 32-bit
    // int maximum of 2147483647, so it fails with the same message as 6.5. "inf" parses as a
    // number and is refused later for not being finite, hence a different message from "abc". A
    // bool is refused although QVariant could turn it into 1. Messages put quotes around texts but
    // not around numbers.
    const QList<TCase> cases = {
        {"Count", 6.0, QVariant(6), {}},
        {"count", QString(" 7 "), QVariant(7), {}},
        {"Count", qlonglong(9), QVariant(9), {}},
        {"Width", 50, QVariant(50.0), {}},
        {"Width", QString("12.5"), QVariant(12.5), {}},
        {"Label", 5, QVariant(5), {}},   // a string dimension takes what it is given
        {"Count", 6.5, {}, "Count takes a whole number, not 6.5"},
        {"Count", 3e9, {}, "Count takes a whole number, not 3e+09"},
        {"Width", QString("abc"), {}, "Width takes a number, not \"abc\""},
        {"Width", QString("50,5"), {}, "Width takes a number, not \"50,5\""},
        {"Width", std::numeric_limits<double>::quiet_NaN(), {}, "Width takes a finite number, not nan"},
        {"Width", QString("inf"), {}, "Width takes a finite number, not \"inf\""},
        {"Width", true, {}, "Width takes a number, not true"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(QString("%1=%2").arg(c.Name, c.Value.toString()).toStdString());
        // A new engine for each case, so "changes" holds nothing but what this case sent.
        TScriptShapes engine(FixtureScript("plate.js"));
        // The result is dereferenced directly, so every case has to name a dimension of plate.js;
        // upper and lower case do not matter.
        const auto& dim = *std::find_if(engine.Dimensions().begin(), engine.Dimensions().end(), [&](const auto& e) {
            return e->Dimension.Name.compare(c.Name, Qt::CaseInsensitive) == 0;
        });
        const QVariant before = dim->Value;
        if (c.Stored.isValid()) {
            engine.SetDimension(c.Name, c.Value);
            // The type is compared apart from the value, since QVariant(50) and QVariant(50.0) are
            // equal.
            EXPECT_EQ(dim->Value.typeId(), c.Stored.typeId());
            EXPECT_EQ(dim->Value, c.Stored);
            // The script receives the name as the caller spelt it, with the converted value:
            // "count" with " 7 " arrives as "count=7".
            EXPECT_EQ(ScriptGlobal(engine, "changes"), QString(c.Name) + "=" + c.Stored.toString());
            continue;
        }
        // The refusal comes from the host as std::invalid_argument, before any script code runs.
        // An error of another type would escape this handler and fail the test.
        try {
            engine.SetDimension(c.Name, c.Value);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), c.Error);
        }
        EXPECT_EQ(dim->Value, before);
        EXPECT_EQ(ScriptGlobal(engine, "changes"), "");   // the script was not told
    }
}

TEST_F(ScriptEngine, SetDimensionUpdatesTheFirstMatchAndAlwaysTellsTheScript)
{
    TScriptShapes engine(FixtureScript("plate.js"));
    engine.SetDimension("WIDTH", 250.0);
    // An unknown name is not an error: no dimension changes, but the script still hears of it.
    engine.SetDimension("Nothing", 1.0);
    engine.SetDimension("Label", QString("Q"));

    EXPECT_EQ(engine.Dimensions()[0]->Value, QVariant(250.0));
    EXPECT_EQ(engine.Dimensions()[4]->Value, QVariant(QString("Q")));
    // The declared record keeps the default.
    TShapeDimensionList dims;
    engine.GetDimensions(dims);
    EXPECT_EQ(dims[0].Data, 100.0);
    // Every call reached "DimensionsChange", the unknown name too, with the
    // name as passed.
    EXPECT_EQ(ScriptGlobal(engine, "changes"), "WIDTH=250,Nothing=1,Label=Q");
    EXPECT_EQ(ScriptGlobal(engine, "W"), "250");

    // A variable travels through the script's "VariableChange", not "DimensionsChange", so the
    // list of changes has to stay as it was.
    engine.SetVariable("Row", 3);
    EXPECT_EQ(ScriptGlobal(engine, "variables"), "Row=3");
    EXPECT_EQ(ScriptGlobal(engine, "changes"), "WIDTH=250,Nothing=1,Label=Q");
}

TEST_F(ScriptEngine, DimensionsValidReportsTheScriptsVerdict)
{
    TScriptShapes engine(FixtureScript("plate.js"));
    // The old text shows that an accepting verdict clears the message instead of leaving it
    // untouched.
    QString message = "stale";
    EXPECT_TRUE(engine.DimensionsValid(message));
    EXPECT_TRUE(message.isEmpty());

    engine.SetDimension("HoleRadius", 30.0);
    EXPECT_FALSE(engine.DimensionsValid(message));
    EXPECT_EQ(message, QString::fromUtf8("孔太大"));
}

TEST_F(ScriptEngine, CheckParamsValidNamesWhatIsMissingOrDuplicated)
{
    TScriptShapes engine(QStringList{"function DimensionsInitial() {",
                                     "  AddDimFloat('Width', 'a', 1, 0, 0);",
                                     "  AddDimFloat('Height', 'b', 1, 0, 0);",
                                     "  AddDimFloat('width', 'c', 1, 0, 0);",
                                     "}",
                                     ContractStubs()},
                         -1);
    struct TCase {
        QStringList Columns;
        QStringList Messages;
    };
    // The script declares three dimensions. Too few columns is reported and the check goes on, so
    // the two-column case gives two messages. A missing name ends it: with Height absent, the
    // later duplicate "width" is not mentioned, and the empty list names Width but not Height.
    // Columns match in any case, as "WIDTH" and "height" show.
    const QList<TCase> cases = {
        {{"WIDTH", "height", "x"}, {host::Neststrs::SParamNoDuplicate.arg("width")}},
        {{"Width", "Height"},
         {host::Neststrs::SParamNoEnough, host::Neststrs::SParamNoDuplicate.arg("width")}},
        {{"Width", "Depth", "x"}, {host::Neststrs::SParamNoExist.arg("Height")}},
        {{}, {host::Neststrs::SParamNoEnough, host::Neststrs::SParamNoExist.arg("Width")}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Columns.join(',').toStdString());
        host::TMessageRecorder messages;
        // All the cases must be refused; the messages are then compared in the order they were
        // shown.
        EXPECT_FALSE(engine.CheckParamsValid(c.Columns));
        EXPECT_EQ(messages.Texts(), c.Messages);
        EXPECT_EQ(messages.Messages().back().Flags, 0);
    }

    TScriptShapes plate(FixtureScript("plate.js"));
    host::TMessageRecorder messages;
    // The columns may come in any order and any case, and a surplus one such as "Extra" does no
    // harm. Success shows no message.
    EXPECT_TRUE(plate.CheckParamsValid({"label", "COUNT", "HoleRadius", "Height", "Width", "Extra"}));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(ScriptEngine, TitleAndPieceCount)
{
    TScriptShapes preview(FixtureScript("preview.js"));
    // The argument selects the language, and the script itself supplies both texts.
    EXPECT_EQ(preview.GetTitle(2052), QString::fromUtf8("预览板"));
    EXPECT_EQ(preview.GetTitle(1033), "Preview plate");
    EXPECT_EQ(preview.GetElbowNumbers(), 0);   // no "ElbowNumbers"

    TScriptShapes plate(FixtureScript("plate.js"));
    EXPECT_EQ(plate.GetTitle(2052), "");       // no "GetTitle"
    EXPECT_EQ(plate.GetElbowNumbers(), 2);

    TScriptShapes failing(FixtureScript("failing.js"));
    EXPECT_EQ(failing.GetTitle(2052), "");     // the error is swallowed
}

TEST_F(ScriptEngine, ScriptErrorsCarryTheScriptsMessageFileAndLine)
{
    const QString file = FixtureScript("failing.js");
    TScriptShapes engine(file);
    // The lambdas below capture the bitmap and the engine by reference, so both have to outlive
    // the loop.
    host::TBitmap bitmap(20, 20);
    struct TCase {
        const char* Name;
        std::function<void()> Call;
        QString Message;
        int Line;
    };
    // The calls share one engine and run in this order, so each one also shows that the failure
    // before it left the engine usable. Messages are matched by a fragment, which leaves the rest
    // of the wording to the script engine. A missing function has no place in the script, so its
    // line is 0.
    const QList<TCase> cases = {
        {"thrown by DimensionsChange", [&] { engine.SetDimension("Width", -1.0); }, "Width must not be negative", 11},
        {"run-time error", [&] { QString m; engine.DimensionsValid(m); }, "here", 16},
        {"missing function", [&] { engine.SetVariable("a", 1); }, "VariableChange", 0},
        // The thumbnail's outline fails after shapes were built: they are freed.
        {"thumbnail", [&] { engine.DrawPreview(&bitmap.Canvas(), 20, 20); }, "undefinedHelper", 23},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            c.Call();
            ADD_FAILURE() << "no error";
        } catch (const EScriptError& e) {
            EXPECT_TRUE(e.Message().contains(c.Message)) << e.Message().toStdString();
            EXPECT_EQ(e.FileName(), file);
            EXPECT_EQ(e.Line(), c.Line);
        }
    }
    // The engine goes on working after its errors.
    engine.SetDimension("Width", 7.0);
    // "DimensionsChange" threw earlier on this engine, yet it runs again and updates the script's
    // own variable.
    EXPECT_EQ(ScriptGlobal(engine, "W"), "7");
}

// The compile error itself raises, for the caller to show once; no second
// error about the "DimensionsInitial" it left undefined.
TEST_F(ScriptEngine, CompileErrorOfAFileRaisesAtOnce)
{
    const QString file = FixtureScript("broken.js");
    // Set up before the engine so that a message shown during construction would be caught; the
    // check at the end expects none.
    host::TMessageRecorder messages;
    try {
        TScriptShapes engine(file);
        FAIL() << "constructed";
    } catch (const EScriptError& e) {
        // Text() includes the file name for display, while Message() is the error itself.
        EXPECT_TRUE(e.Text().contains(file)) << e.Text().toStdString();
        EXPECT_EQ(e.Line(), 4);
        EXPECT_FALSE(e.Message().contains("DimensionsInitial")) << e.Message().toStdString();
    }
    EXPECT_TRUE(messages.Messages().empty());
}

TEST_F(ScriptEngine, CompileErrorOfLinesRaisesAtOnce)
{
    host::TMessageRecorder messages;
    try {
        TScriptShapes engine(QStringList{"function DimensionsInitial() {", "  var = 1;", "}"}, -1, "online 12");
        FAIL() << "constructed";
    } catch (const EScriptError& e) {
        EXPECT_EQ(e.FileName(), "online 12");
        EXPECT_EQ(e.Line(), 2);
    }
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(ScriptEngine, UnreadableFileFailsConstruction)
{
    // An absent file must fail the constructor rather than give an engine without dimensions.
    // EXPECT_THROW also accepts types derived from std::runtime_error.
    EXPECT_THROW(TScriptShapes(testsupport::TempDir() + "absent.js"), std::runtime_error);
}

TEST_F(ScriptEngine, ScriptsFromOutsideTheProgramFolderRunWithATimeLimit)
{
    TScriptShapes fixture(FixtureScript("plate.js"));
    // The fixture scripts count as foreign because they lie outside the program folder. Scripts
    // passed as lines have no folder at all and get a limit as well.
    EXPECT_GT(fixture.ScriptHost().TimeLimit(), 0);
    TScriptShapes lines(QStringList{"function DimensionsInitial() {}", ContractStubs()}, -1);
    EXPECT_GT(lines.ScriptHost().TimeLimit(), 0);
}

TEST_F(ScriptEngine, CalcShapesBuildsTheOutlineIntoTheCallersList)
{
    TScriptShapes engine(FixtureScript("plate.js"));
    // Moves Width off its default of 100, so that the outline can show it was built from the
    // current value.
    engine.SetDimension("Width", 120.0);
    host::TGksShapeList shapes;
    engine.CalcShapes(shapes);
    // A fatal assertion, because the two entries are indexed below. Their order matters: first the
    // plate's contour, then its hole.
    ASSERT_EQ(shapes.Count(), 2);
    auto* poly = dynamic_cast<host::TGksLwPolyline*>(shapes[0]);
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->IsClosed());
    // Four points make the closed rectangle, so the starting corner is not repeated at the end.
    ASSERT_EQ(poly->GetPointCount(), 4);
    // The second corner lies at the full width; an outline built from the default would put it at
    // 100.
    testsupport::ExpectPoint(poly->GetPoint(1), {120, 0}, 1e-9);
    auto* circle = dynamic_cast<host::TGksCircle*>(shapes[1]);
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->GetRadius(), 10.0);
    // The shapes were built into this list for the caller, who has to free them through it.
    shapes.FreeShapes();
}

TEST_F(ScriptEngine, PreviewFallsBackToAThumbnailOfTheOutline)
{
    TScriptShapes engine(FixtureScript("plate.js"));
    host::TBitmap bitmap(190, 185);
    engine.DrawPreview(&bitmap.Canvas(), 190, 185);
    const auto draws = bitmap.Canvas().CallsOf("Draw");
    // The thumbnail reaches the canvas in a single Draw call at the top left corner, 0,0. The
    // argument count is asserted first because both arguments are read next.
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_GE(draws[0].Args.size(), 2u);
    EXPECT_EQ(draws[0].Args[0], 0);
    EXPECT_EQ(draws[0].Args[1], 0);
    // Counts black pixels instead of comparing an exact picture, so small differences in scaling
    // or line placing do not matter. Of 190 x 185 = 35150 pixels, a little over 100 is enough.
    int dark = 0;
    for (int y = 0; y < 185; ++y)
        for (int x = 0; x < 190; ++x)
            dark += bitmap.Canvas().Pixel(x, y) == host::clBlack;
    EXPECT_GT(dark, 100);   // the outline of the plate and its hole
}

TEST_F(ScriptEngine, PreviewOfTheScriptItselfWhenItHasOne)
{
    TScriptShapes engine(FixtureScript("preview.js"));
    host::TBitmap bitmap(48, 48);
    engine.DrawPreview(&bitmap.Canvas(), 48, 40);
    // The bitmap is 48 high but 40 is passed, so "48x40" proves that the script gets the caller's
    // size and not the bitmap's.
    EXPECT_EQ(ScriptGlobal(engine, "previewSize"), "48x40:function");
    // A Draw call would mean that the thumbnail was painted as well as, or instead of, the
    // script's own preview.
    EXPECT_TRUE(bitmap.Canvas().CallsOf("Draw").empty());
    // The script drew through the canvas's own members.
    EXPECT_EQ(bitmap.Canvas().Pen().Color, host::clRed);
    // The canvas reference was valid for that run only.
    EXPECT_THROW(engine.ScriptHost().Run("UseKeptCanvas"), EScriptError);
}

TEST_F(ScriptEngine, TipsRunTheFunctionOfTheDimensionAtTheIndex)
{
    TScriptShapes engine(FixtureScript("plate.js"));
    host::TBitmap bitmap(10, 10);
    engine.DrawTips(1, &bitmap.Canvas());   // Height: no function, nothing happens
    EXPECT_EQ(ScriptGlobal(engine, "lastTip"), "");
    engine.DrawTips(0, &bitmap.Canvas());
    EXPECT_EQ(ScriptGlobal(engine, "lastTip"), "Width");
    // plate.js has five dimensions, so 5 is the first index past the end. Both ends of the range
    // are checked, and an invalid index raises instead of being ignored like a missing function.
    EXPECT_THROW(engine.DrawTips(5, &bitmap.Canvas()), std::out_of_range);
    EXPECT_THROW(engine.DrawTips(-1, &bitmap.Canvas()), std::out_of_range);

    // A second engine is needed because "lastTip" already reads "Width" in the first one. Here the
    // dimension's own TipEvent is called, without an index, and must reach the same script
    // function.
    TScriptShapes again(FixtureScript("plate.js"));
    again.Dimensions()[0]->TipEvent(&bitmap.Canvas());
    EXPECT_EQ(ScriptGlobal(again, "lastTip"), "Width");
}

TEST_F(ScriptEngine, DimensionSettingsApplyStoredValues)
{
    TScriptShapes engine(FixtureScript("plate.js"));
    engine.DimensionSettings(nullptr);   // nothing happens
    auto section = host::DialogSettings().GetDialogSettings("engine-test-plate");
    // Two of the five dimensions are stored, one as a double and one as an integer, each matching
    // the kind of its dimension.
    section->SetDouble("Width", 333.0);
    section->SetInteger("Count", 6);
    // The engine borrows the section for this call; the test's pointer keeps owning it.
    engine.DimensionSettings(section.get());
    EXPECT_EQ(engine.Dimensions()[0]->Value, QVariant(333.0));
    EXPECT_EQ(engine.Dimensions()[3]->Value, QVariant(6));
    // Stored values reach the script like any other change, in the order of the dimensions.
    // Height, HoleRadius and Label have no stored value, so they are not sent.
    EXPECT_EQ(ScriptGlobal(engine, "changes"), "Width=333,Count=6");
}

} // namespace
} // namespace pds::testing
