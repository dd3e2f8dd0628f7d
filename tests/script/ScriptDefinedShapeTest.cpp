// The predefined shape of a shape script, the template-script resolver and
// the template-shapes service with its JSON and XML requests.
#include "ScriptTestSupport.h"

#include "host/app/Kqapplc.h"
#include "host/app/Kqlib.h"
#include "host/vcl/Graphics.h"
#include "script/uScriptShapes.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace pds::testing {
namespace {

using host::EScriptError;

class ScriptDefinedShape : public ScriptUnitTest {};

TEST_F(ScriptDefinedShape, FactoryMakesScriptShapesForJsFiles)
{
    // The fixture has neither StdType nor a title, which makes it the plain case: type -1 and a
    // name taken from the file.
    const QString file = FixtureScript("plate.js");
    std::unique_ptr<TDefinedShape> shape = DefinedShapeFactory->ShapeFromFile(file);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->ClassName(), "TScriptDefinedShape");
    // The shape keeps the path exactly as the factory received it.
    EXPECT_EQ(shape->FileName(), file);
    EXPECT_EQ(shape->ShapeName(), "plate");   // neither standard type nor title
    EXPECT_EQ(shape->ShapeType(), -1);
    TShapeDimensionList dims;
    shape->GetDimensions(dims);
    EXPECT_EQ(dims.Count(), 5);

    // A script that fails to load raises through the factory.
    EXPECT_THROW(DefinedShapeFactory->ShapeFromFile(FixtureScript("failing-absent.js")), std::exception);
    // A script that cannot be parsed or run must arrive as the script error type, not merely as
    // some exception.
    EXPECT_THROW(DefinedShapeFactory->ShapeFromFile(FixtureScript("broken.js")), EScriptError);
}

TEST_F(ScriptDefinedShape, NameComesFromStandardTypeThenTitleThenFile)
{
    // The script offers both a standard type and a title, so the check shows which of them wins.
    const QString triangle = WriteScript("tri.js", "function StdType() { return 3; }\n"
                                                   "function GetTitle(id) { return 'title'; }\n"
                                                   "function DimensionsInitial() {}\n" +
                                                       ContractStubs());
    TScriptDefinedShape byType(triangle);
    EXPECT_EQ(byType.ShapeName(), QString::fromUtf8("普通三角形"));
    EXPECT_EQ(byType.ShapeType(), 3);

    // A standard name of blanks counts as empty: the title answers.
    const QString saved = SDefinedTriangle;
    // The name is looked up again on each call, so changing this global affects the shape already
    // built. It must be put back afterwards, because other tests in the same process read it too;
    // the EXPECT in between does not leave the test early, so the restoring line is reached.
    SDefinedTriangle = "   ";
    EXPECT_EQ(byType.ShapeName(), "title");
    SDefinedTriangle = saved;

    // The title in the host's language.
    TScriptDefinedShape byTitle(FixtureScript("preview.js"));
    // The same object answers in both languages, which shows that the title is asked for on each
    // call and not kept from loading. The language is global and is set back to Chinese at the
    // end.
    EXPECT_EQ(byTitle.ShapeName(), QString::fromUtf8("预览板"));
    host::AppSys().SetLanguageId(host::LANG_ENGLISH_US);
    EXPECT_EQ(byTitle.ShapeName(), "Preview plate");
    host::AppSys().SetLanguageId(host::LANG_SIMPLIFIED_CHINESE);

    // A failing title falls through to the file name (without the last extension).
    TScriptDefinedShape byFile(WriteScript("b.c.js", "function GetTitle(id) { throw 1; }\n"
                                                     "function DimensionsInitial() {}\n" +
                                                         ContractStubs()));
    // Only the final ".js" is removed: "b.c.js" gives "b.c", not "b".
    EXPECT_EQ(byFile.ShapeName(), "b.c");
}

TEST_F(ScriptDefinedShape, OnlinePartFromScriptLines)
{
    QString text;
    // An unreadable fixture stops the test here, before an empty script could cause a misleading
    // failure below.
    ASSERT_TRUE(host::ReadTextFile(FixtureScript("plate.js"), text));
    // The part is built from lines of text, so the name passed in stands where a local shape has
    // its file path, and the id must come back unchanged from ScriptShapes().
    auto part = TScriptDefinedShape::CreatePartFromString(text.split('\n'), "online-plate", 4711);
    EXPECT_EQ(part->FileName(), "online-plate");
    EXPECT_EQ(part->ShapeType(), OnlineStdShapeType);
    EXPECT_EQ(part->ScriptShapes()->OnlineID(), 4711);
    EXPECT_EQ(part->ShapeName(), "online-plate");

    // Sorted before every local script shape.
    TDefinedShapeList list;
    // The local shape goes in first, so the online part can reach index 0 only through the sort.
    list.Add(DefinedShapeFactory->ShapeFromFile(FixtureScript("plate.js")));
    // The list takes ownership here, so part is empty afterwards and its own checks have to come
    // before this line.
    list.Add(std::move(part));
    list.SortByType();
    EXPECT_EQ(list[0]->ShapeType(), OnlineStdShapeType);
}

TEST_F(ScriptDefinedShape, PreviewFillsTheImageWhiteThenDraws)
{
    TScriptDefinedShape shape(FixtureScript("preview.js"));
    // Width and height differ, so that exchanged sides would show in the rectangle checked below.
    host::TImage image(60, 50);
    // Blue and red are leftovers planted on purpose: the preview must replace them, not draw with
    // whatever the canvas held before.
    image.Canvas().Pen().Color = host::clBlue;
    image.Canvas().Brush().Color = host::clRed;
    shape.DrawPreview(&image);
    const auto fills = image.Canvas().CallsOf("FillRect");
    // Exactly one fill is expected, and the ASSERT also protects the index below.
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].Args, (std::vector<int>{0, 0, 60, 50}));
    EXPECT_EQ(fills[0].Brush.Color, host::clWhite);
    EXPECT_EQ(fills[0].Brush.Style, host::bsSolid);
    // The script starts with a black pen and a clear brush.
    EXPECT_EQ(shape.ScriptShapes()->ScriptHost().Engine().globalObject().property("canvasBefore").toString(),
              QString("0,%1").arg(int(host::bsClear)));
    // The script must see the size of the image it was given, here 60 by 50.
    EXPECT_EQ(shape.ScriptShapes()->ScriptHost().Engine().globalObject().property("previewSize").toString(),
              "60x50:function");
}

TEST_F(ScriptDefinedShape, ShapesGoIntoAContainerAndAFailureLeavesItAsItWas)
{
    // A line is already present, so the test can tell appending from replacing.
    host::TGksShapes container;
    container.Add(std::make_unique<host::TGksLine>(host::TPoint2D(0, 0), host::TPoint2D(1, 1)));

    TScriptDefinedShape plate(FixtureScript("plate.js"));
    plate.CalcGksShapes(container);
    // One line plus the polyline and the circle of the plate make three. The order is checked too:
    // new shapes follow the old one at indexes 1 and 2.
    ASSERT_EQ(container.GetCount(), 3);
    EXPECT_EQ(container.GetShape(1)->TypeName(), "polyline");
    EXPECT_EQ(container.GetShape(2)->TypeName(), "circle");

    // The failing script has built a polyline and a circle before its error;
    // they are freed (the leak checker watches), the container keeps its three.
    TScriptDefinedShape failing(FixtureScript("failing.js"));
    // A plain try block is used instead of EXPECT_THROW because the message, file and line of the
    // error are examined.
    try {
        failing.CalcGksShapes(container);
        // FAIL returns from the test, so a script that raises nothing does not go on to the checks
        // after the block.
        FAIL() << "no error";
    } catch (const EScriptError& e) {
        EXPECT_TRUE(e.Message().contains("undefinedHelper")) << e.Message().toStdString();
        EXPECT_EQ(e.FileName(), FixtureScript("failing.js"));
        // The number belongs to the fixture's text; adding or removing a line above the faulty
        // call in failing.js changes it.
        EXPECT_EQ(e.Line(), 23);
    }
    EXPECT_EQ(container.GetCount(), 3);
    // And the shape keeps working.
    failing.SetDimension("Width", 3.0);
}

TEST_F(ScriptDefinedShape, JsonParametersApplyAndReportFailingMembers)
{
    TScriptDefinedShape shape(FixtureScript("failing.js"));
    // Must exist before the parameters are applied, since failures are reported as messages and
    // not thrown.
    host::TMessageRecorder messages;
    // One failing member is enough for false. The null for Skip is reported as well, because the
    // script has no such dimension; a null is passed over only for a name that exists.
    EXPECT_FALSE(
        shape.LoadParamsFromJson(*host::Json(R"({"Width": -5, "Skip": null, "width": 8, "Text": "12.5", "Obj": {}})")));
    const QString file = FixtureScript("failing.js");
    // The messages follow the order of the request. The rejection by the script carries a file and
    // line, while an unknown name is answered with the names that do exist.
    EXPECT_EQ(messages.Texts(),
              (QStringList{"Set Dimension Width failed: Width must not be negative (" + file + ", line 11)",
                           "Set Dimension Skip failed: the template has no dimension Skip (it has Width)",
                           "Set Dimension Text failed: the template has no dimension Text (it has Width)",
                           "Set Dimension Obj failed: the template has no dimension Obj (it has Width)"}));
    // The members after a failing one still apply.
    EXPECT_EQ(shape.ScriptShapes()->Dimensions()[0]->Value, QVariant(8.0));

    // Values not given by name are refused, not ignored.
    EXPECT_FALSE(shape.LoadParamsFromJson(*host::Json("[1, 2]")));
    // Four messages from the first request plus one for the array as a whole, not one per element.
    EXPECT_EQ(messages.Texts().size(), 5);
    EXPECT_EQ(messages.Texts().last(), "The parameters of a request are an object of names and values, not [1,2]");
    // A null in place of the object means no parameters and succeeds.
    EXPECT_TRUE(shape.LoadParamsFromJson(*host::Json("null")));
}

// ---------------------------------------------------------------------------
// Template scripts and the service

class TemplateShapes : public ScriptUnitTest {
protected:
    void SetUp() override
    {
        // The base fixture is prepared first, since this one builds on its environment.
        ScriptUnitTest::SetUp();
        // The trailing separator matters: the tests append file names directly to FDir.
        FDir = testsupport::TempDir() + "templates/";
        QDir().mkpath(FDir);
        QString error;
        ASSERT_TRUE(host::WriteTextFileUtf8(FDir + "flange.js",
                                            "var R = 100, h = 40, n = 0, label = 'F';\n"
                                            "function DimensionsInitial() {\n"
                                            "  AddDimFloat('R', 'R', 100, 0, 0);\n"
                                            "  AddDimFloat('h', 'h', 40, 0, 0);\n"
                                            "  AddDimInt('n', 'n', 0, 10, 0); AddDimString('label', 'label', 'F');\n"
                                            "}\n"
                                            "function DimensionsChange(name, value) {\n"
                                            "  if (name == 'h' && value == 13) throw new Error('rejected');\n"
                                            "  if (name == 'R') R = value; else if (name == 'h') h = value;\n"
                                            "  else if (name == 'n') n = value; else if (name == 'label') label = value;\n"
                                            "}\n"
                                            "function DimensionsValid(result) {\n"
                                            "  if (h >= R) { result.IsValid = false; result.ErrMsg = 'h must be below R'; }\n"
                                            "}\n"
                                            "function CalcGksShapes(shapes) {\n"
                                            "  shapes.Circle(0, 0, R);\n"
                                            "  if (h > 0) shapes.Circle(0, 0, h);\n"
                                            "  for (var i = 0; i < n; i++) shapes.Circle(R, 0, label.length);\n"
                                            "}\n",
                                            &error))
            << error.toStdString();
        host::AppSys().SetConfig("TemplatePath", FDir);
        // Without the service the tests would dereference a null pointer, so the setup stops here.
        ASSERT_TRUE(host::AppSys().Supports(IID_ITemplateShapes, FService));
    }

    // The radii of the container's circles, in order.
    static std::vector<double> Radii(const host::TGksShapes& shapes)
    {
        // Shapes other than circles are skipped by the cast, so an empty result means no circles,
        // not necessarily an empty container.
        std::vector<double> radii;
        for (const auto& s : shapes)
            if (auto* c = dynamic_cast<const host::TGksCircle*>(s.get()))
                radii.push_back(c->GetRadius());
        return radii;
    }

    void Json(const char* request, host::TGksShapes& shapes)
    {
        // Goes through the service as a caller would, so that finding the template, applying the
        // parameters, validating and drawing are tested together.
        FService->CreateShapesFromJson(*host::Json(QString::fromUtf8(request)), shapes);
    }

    void Xml(const char* request, host::TGksShapes& shapes)
    {
        // The document owns the nodes and has to outlive the call that reads its root element. A
        // failed ASSERT leaves only this helper, not the calling test.
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(request));
        FService->CreateShapesFromXml(doc.document_element(), shapes);
    }

    QString FDir;
    // Shared with the application's registry, which is where SetUp obtains it.
    std::shared_ptr<ITemplateShapes> FService;
};

TEST_F(TemplateShapes, ServiceIsRegisteredAtLoadAndStaysAfterUnload)
{
    // Registration happens as the unit loads, so the test finds it without having set anything up
    // for it.
    EXPECT_EQ(DefinedShapeFactory->ShapeClass(".js"), DefinedShapeClassOf<TScriptDefinedShape>());
    std::shared_ptr<ITemplateShapes> service;
    ASSERT_TRUE(host::AppSys().Supports(IID_ITemplateShapes, service));
    // The unit's unload takes nothing back: the registry keeps the service.
    uScriptShapes_Finalization();
    std::shared_ptr<ITemplateShapes> after;
    EXPECT_TRUE(host::AppSys().Supports(IID_ITemplateShapes, after));
    // The pointers are compared to show that the very same object survives, not a new one made on
    // request.
    EXPECT_EQ(after, service);
    EXPECT_EQ(DefinedShapeFactory->ShapeClass(".js"), DefinedShapeClassOf<TScriptDefinedShape>());
    // Returns the unit to its loaded state for the tests that follow, and shows that initializing
    // a second time does no harm to the lookup.
    uScriptShapes_Initialization();
    EXPECT_TRUE(host::AppSys().Supports(IID_ITemplateShapes, after));
}

// What a request's parameters make: the circles' radii and what the user is
// told. Nothing is computed unless every parameter applied and the script
// accepts the values.
struct TRequestCase {
    // The raw request text, JSON or XML depending on the test that uses the table.
    const char* Request;
    // Empty for a refused request: not even circles for the valid parameters may appear.
    std::vector<double> Radii;
    // The complete list in order, so an unexpected extra message fails the case as well.
    QStringList Messages;
};

TEST_F(TemplateShapes, JsonRequestsRunTheTemplateWithTheirParameters)
{
    const QString script = FDir + "flange.js";
    // Defaults fill whatever a request leaves out. R = 30 alone is refused because h stays at 40,
    // and n = 2 with label "abc" adds two circles of radius 3. Conversion runs one way: the text
    // "70" is taken as a number, but the number 5 is not taken as a text. A fraction for n is
    // refused, not rounded.
    const QList<TRequestCase> cases = {
        {R"({"Template": "flange", "Params": {"R": 50, "h": 20}})", {50, 20}, {}},
        {R"({"Template": "flange"})", {100, 40}, {}},                                  // defaults
        {R"({"Template": "flange.js", "Params": {"h": null}})", {100, 40}, {}},       // null skipped
        {R"({"Params": {"R": 60}, "Template": "flange", "Extra": true})", {60, 40}, {}},
        {R"({"Template": "flange", "Params": {"n": 2, "label": "abc", "R": "70"}})", {70, 40, 3, 3}, {}},
        {R"({"Template": "flange", "Params": {"n": 2.5}})", {}, {"Set Dimension n failed: n takes a whole number, not 2.5"}},
        {R"({"Template": "flange", "Params": {"RR": 5, "R": 60}})",
         {},
         {"Set Dimension RR failed: the template has no dimension RR (it has R, h, n, label)"}},
        {R"({"Template": "flange", "Params": {"R": 30}})", {}, {"h must be below R"}},
        {R"({"Template": "flange", "Params": {"h": 13}})", {}, {"Set Dimension h failed: rejected (" + script + ", line 8)"}},
        {R"({"Template": "flange", "Params": {"R": "abc"}})", {}, {R"(Set Dimension R failed: R takes a number, not "abc")"}},
        {R"({"Template": "flange", "Params": {"R": true}})", {}, {"Set Dimension R failed: R takes a number, not true"}},
        {R"({"Template": "flange", "Params": {"R": [1]}})", {}, {"Set Dimension R failed: R takes a number, not [1]"}},
        {R"({"Template": "flange", "Params": {"label": 5}})", {}, {"Set Dimension label failed: label takes a text, not 5"}},
        // Outside the declared range, as the dialog would refuse it.
        {R"({"Template": "flange", "Params": {"n": 11}})", {}, {"Set Dimension n failed: n takes 0 to 10, not 11"}},
        {R"({"Template": "flange", "Params": {"n": -1}})", {}, {"Set Dimension n failed: n takes 0 to 10, not -1"}},
        // Two values for one dimension: neither is taken over the other.
        {R"({"Template": "flange", "Params": {"R": 50, "r": 60}})", {}, {"Set Dimension r failed: the request gives R more than one value"}},
    };
    for (const TRequestCase& c : cases) {
        SCOPED_TRACE(c.Request);
        // A recorder and a container of their own keep each case free of what the previous one
        // left.
        host::TMessageRecorder messages;
        host::TGksShapes shapes;
        Json(c.Request, shapes);
        EXPECT_EQ(Radii(shapes), c.Radii);
        // Checked even for successful cases, where the list must be empty.
        EXPECT_EQ(messages.Texts(), c.Messages);
    }
}

TEST_F(TemplateShapes, XmlRequestsRunTheTemplateWithTheirParameters)
{
    const QString script = FDir + "flange.js";
    // XML attributes are always text, so a number that cannot be read is quoted in the message
    // ("6.5"), unlike the JSON 2.5. The range is checked after conversion, which is why 12 appears
    // without quotes. Blanks around a number are ignored, as in " 2 ", but a decimal comma is
    // refused. The value must be in the attribute; element content does not count.
    const QList<TRequestCase> cases = {
        {R"(<Part Template="flange"><Params><R Value="50"/><h Value="20"/></Params></Part>)", {50, 20}, {}},
        {R"(<Part Template="flange"/>)", {100, 40}, {}},
        {R"(<Part Template="flange"><Params><R>50</R></Params></Part>)",
         {},
         {R"(Set Dimension R failed: the element R has no "Value" attribute)"}},
        {R"(<Part Template="flange"><Params><n Value=" 2 "/><label Value="ab"/></Params></Part>)", {100, 40, 2, 2}, {}},
        {R"(<Part Template="flange"><Params><R Value="70"/><h Value="abc"/></Params></Part>)",
         {},
         {R"(Set Dimension h failed: h takes a number, not "abc")"}},
        {R"(<Part Template="flange"><Params><R Value="50,5"/></Params></Part>)",
         {},
         {R"(Set Dimension R failed: R takes a number, not "50,5")"}},
        {R"(<Part Template="flange"><Params><n Value="6.5"/></Params></Part>)",
         {},
         {R"(Set Dimension n failed: n takes a whole number, not "6.5")"}},
        {R"(<Part Template="flange"><Params><Radius Value="1"/></Params></Part>)",
         {},
         {"Set Dimension Radius failed: the template has no dimension Radius (it has R, h, n, label)"}},
        {R"(<Part Template="flange"><Params><R Value="50"/><R Value="60"/></Params></Part>)",
         {},
         {"Set Dimension R failed: the request gives R more than one value"}},
        {R"(<Part Template="flange"><Params><n Value="12"/></Params></Part>)",
         {},
         {"Set Dimension n failed: n takes 0 to 10, not 12"}},
        {R"(<Part Template="flange"><Params><R Value="30"/></Params></Part>)", {}, {"h must be below R"}},
        {R"(<Part Template="flange"><Params><R Value="50"/><h Value="13"/></Params></Part>)",
         {},
         {"Set Dimension h failed: rejected (" + script + ", line 8)"}},
    };
    for (const TRequestCase& c : cases) {
        SCOPED_TRACE(c.Request);
        host::TMessageRecorder messages;
        host::TGksShapes shapes;
        // The circles and the messages must match together: an error that still left shapes behind
        // would be caught.
        Xml(c.Request, shapes);
        EXPECT_EQ(Radii(shapes), c.Radii);
        EXPECT_EQ(messages.Texts(), c.Messages);
    }
}

TEST_F(TemplateShapes, MissingTemplateIsReportedAndAddsNothing)
{
    {
        host::TMessageRecorder messages;
        // The user's message and the trace are separate outputs, and each is expected to name the
        // template as it was requested.
        host::TTraceRecorder traces;
        host::TGksShapes shapes;
        Json(R"({"Template": "nowhere"})", shapes);
        EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8("加载预定义文件失败: nowhere")});
        EXPECT_EQ(traces.Traces(), QStringList{"Cannot find script : nowhere"});
        // A missing template raises no exception here; the message is the only sign, and the
        // container stays empty.
        EXPECT_EQ(shapes.GetCount(), 0);
    }
    // A request that names no template says so, and where, instead of
    // reporting a failure with an empty name.
    const QString noTemplate = QString::fromUtf8("加载预定义文件失败: the request names no template: ");
    // The reasons show the offending value itself, so a list is told apart from an empty name. For
    // XML the offset counts from the start of the text: the two blanks before Part give offset 2.
    // A name consisting of blanks is treated as empty.
    const QList<std::pair<const char*, QString>> unnamed = {
        {R"({"Params": {}})", R"(it has no "Template" member)"},
        {R"({"Template": ""})", R"(its "Template" member is "", not a name)"},
        {R"({"Template": [1]})", R"(its "Template" member is [1], not a name)"},
        {R"(<a><a/></a>)", R"(the element <a> (at offset 0) has no "Template" attribute)"},
        {R"(  <Part Template=" "/>)", R"(the "Template" attribute of the element <Part> (at offset 2) is empty)"},
    };
    for (const auto& [request, why] : unnamed) {
        SCOPED_TRACE(request);
        host::TMessageRecorder messages;
        host::TGksShapes shapes;
        // The first character chooses the parser. The request with leading blanks is not JSON
        // either, so it correctly takes the XML branch.
        if (request[0] == '{')
            Json(request, shapes);
        else
            Xml(request, shapes);
        EXPECT_EQ(messages.Texts(), QStringList{noTemplate + why});
        EXPECT_EQ(shapes.GetCount(), 0);
    }
    host::TMessageRecorder messages;
    host::TGksShapes shapes;
    Xml(R"(<Part Template="nowhere.js"/>)", shapes);
    // The name is reported as written, with its extension kept.
    EXPECT_EQ(messages.Texts(), QStringList{QString::fromUtf8("加载预定义文件失败: nowhere.js")});
}

TEST_F(TemplateShapes, ResolverSearchesNameThenTemplateFolderThenProgramFolder)
{
    const QString full = FDir + "flange.js";
    EXPECT_EQ(GetTemplateScriptFile(full), full);   // an existing path as it is
    // The extension is added when missing, for a full path as well as for a bare name.
    EXPECT_EQ(GetTemplateScriptFile(FDir + "flange"), full);
    EXPECT_EQ(GetTemplateScriptFile("flange"), full);
    EXPECT_EQ(GetTemplateScriptFile("flange.js"), full);
    // A name that cannot be found comes back unchanged, with no error raised.
    EXPECT_EQ(GetTemplateScriptFile("nowhere"), "nowhere");

    // A folder configured without its trailing separator works the same.
    host::AppSys().SetConfig("TemplatePath", FDir.chopped(1));
    EXPECT_EQ(QFileInfo(GetTemplateScriptFile("flange")).canonicalFilePath(), QFileInfo(full).canonicalFilePath());

    // The program's ScriptShapes/ folder comes last.
    const QString shipped = host::ProgramDir() + "ScriptShapes/";
    const QStringList bundled = QDir(shipped).entryList({"*.js"}, QDir::Files);
    // A program folder without scripts is no failure; this last step is then left out.
    if (!bundled.isEmpty()) {
        // Removes the three characters of ".js", so the resolver must find the file by its bare
        // name.
        const QString name = bundled.first().chopped(3);
        EXPECT_EQ(GetTemplateScriptFile(name), shipped + name + ".js");
    }
}

TEST_F(TemplateShapes, ResolverGivesOneCleanPathHoweverTheFolderIsSpelt)
{
    // The found path names the file one way only, whatever separators and
    // "." steps the configured folder has.
    const QString full = FDir + "flange.js";
    // In each pattern %1 is the folder without its final slash and %2 its last part. For a folder
    // /t/templates the last one gives /t/templates/../templates/, which leads back to the same
    // place.
    const char* const spellings[] = {"%1/", "%1//", "%1/./", "%1/../%2/"};
    const QString leaf = QFileInfo(FDir.chopped(1)).fileName();
    for (const char* spelling : spellings) {
        const QString folder = QString::fromLatin1(spelling).arg(FDir.chopped(1), leaf);
        host::AppSys().SetConfig("TemplatePath", folder);
        // Compared as plain text and not as canonical paths, because the spelling of the result is
        // exactly what is tested.
        EXPECT_EQ(GetTemplateScriptFile("flange").toStdString(), full.toStdString()) << folder.toStdString();
    }
}

TEST_F(TemplateShapes, WithoutTemplatePathThePublicScriptFolderIsCreated)
{
    host::AppSys().RemoveConfig("TemplatePath");
    const QString publicDir = host::TKqEnvironment().PublicDocumentsPath() + "/Pelnor/ScriptShapes/";
    // Clears any folder left by an earlier run, so that its existence below can only come from the
    // resolver.
    QDir(publicDir).removeRecursively();
    // The search finds nothing and returns the name, but creates the folder as a side effect,
    // which the next check relies on.
    EXPECT_EQ(GetTemplateScriptFile("flange"), "flange");
    EXPECT_TRUE(QFileInfo(publicDir).isDir());

    // The copy gets a name that the template folder does not have, so a match can only come from
    // the public folder.
    QFile::copy(FDir + "flange.js", publicDir + "pub.js");
    EXPECT_EQ(GetTemplateScriptFile("pub"), publicDir + "pub.js");
}

} // namespace
} // namespace pds::testing
