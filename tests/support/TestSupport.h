#pragma once
// Harness helpers shared by the test binaries.
#include <QString>

namespace testsupport {

// Points the user's application-data folder and the public documents folder
// at a fresh temporary folder so tests never touch the real home folder.
void IsolateFolders();

// The folder the current test binary writes into (ends with '/').
QString TempDir();

// tests/fixtures/ of the source tree (ends with '/').
QString FixturesDir();

} // namespace testsupport
