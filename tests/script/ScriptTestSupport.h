#pragma once
// Shared set-up of the engine tests: the shape texts and the factory of a
// loaded module, fixture scripts and scripts written for one test.
#include <QString>
#include <gtest/gtest.h>

namespace pds::testing {

// Loads the shape model's and the script unit's registrations for each test
// and takes them back afterwards.
class ScriptUnitTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// tests/fixtures/scripts/<name>
QString FixtureScript(const QString& name);

// Writes `text` as the script <temp>/<name> (UTF-8) and returns its path.
QString WriteScript(const QString& name, const QString& text);

// The contract functions a script needs besides its own: empty
// "DimensionsChange", "DimensionsValid" and "CalcGksShapes".
QString ContractStubs();

} // namespace pds::testing
