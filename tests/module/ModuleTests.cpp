/*
 * Loads and unloads the module and watches the global factory and the shape texts appear and
 * vanish with it. Both are process-wide, so the test starts from an unloaded module and leaves it
 * unloaded for whatever runs next.
 */
#include "module/Module.h"
#include "shapes/uDefinedShapes.h"

#include <gtest/gtest.h>

namespace pds {
namespace {

TEST(Module, LoadCreatesFactoryAndUnloadFreesItAndEmptiesTexts)
{
    ASSERT_FALSE(IsModuleLoaded());
    LoadModule();
    ASSERT_TRUE(IsModuleLoaded());
    ASSERT_NE(DefinedShapeFactory, nullptr);
    EXPECT_EQ(StdShapeName(ssRing), QString::fromUtf8("圆环"));

    LoadModule();   // a second load changes nothing
    EXPECT_TRUE(IsModuleLoaded());

    UnloadModule();
    EXPECT_FALSE(IsModuleLoaded());
    EXPECT_EQ(DefinedShapeFactory, nullptr);
    EXPECT_TRUE(StdShapeName(ssRing).isEmpty());

    // Loading again after an unload gives a fresh, working module.
    LoadModule();
    // The texts were emptied by the unload, so the second load must fill them again.
    ASSERT_NE(DefinedShapeFactory, nullptr);
    EXPECT_EQ(StdShapeName(ssRing), QString::fromUtf8("圆环"));
    UnloadModule();
}

TEST(Module, UnitsLoadInDependencyOrder)
{
    const QStringList units = ModuleUnits();
    ASSERT_FALSE(units.isEmpty());
    // The other units build on this one, so it has to come first.
    EXPECT_EQ(units.first(), "uDefinedShapes");
}

} // namespace
} // namespace pds
