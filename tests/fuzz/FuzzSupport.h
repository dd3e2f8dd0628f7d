#pragma once
// What every fuzz target shares: one offscreen GUI application (previews and
// texts draw on images), folders of its own for settings and user data, and
// a quiet message sink (a fuzzer makes millions of messages).
#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <exception>

namespace fuzzsupport {

// Sets the process up on the first call; later calls do nothing.
void Start();

// The time limit the targets that run program-folder scripts give them: a
// looping script is stopped after this long rather than the product's
// minute, so that the fuzzer's timeout catches only runs that are not
// stopped at all (a request runs a script several times).
inline constexpr int ProgramScriptLimitMs = 1000;

// The input as bytes.
inline QByteArray Bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// How many messages were shown to the user so far.
int MessageCount();

// A path in the fuzz target's own temporary folder.
QString TempPath(const QString& fileName);

// Writes the input to TempPath(fileName) and returns that path.
QString WriteInput(const uint8_t* data, size_t size, const QString& fileName);

// Runs `body`; a refusal the code under test raises as an exception is an
// answer, not a fault.
template <class F>
void Refusable(F&& body)
{
    try {
        body();
    } catch (const std::exception&) {
    }
}

} // namespace fuzzsupport

namespace pds::host {
class TGksShapes;
}

namespace fuzzsupport {

// A template request either makes shapes, or is refused by an exception or
// with a message: aborts when it made nothing and said nothing.
void CheckAnswered(const pds::host::TGksShapes& shapes, bool refused, int messagesBefore);

// Shapes made from any input hold finite numbers only: aborts naming the
// first number that is not, with `source` (what made the shapes).
void CheckFinite(const pds::host::TGksShapes& shapes, const QString& source);

// A property the target checks does not hold: prints `what` and aborts, so
// the fuzzer keeps the input.
[[noreturn]] void Fail(const QString& what);

} // namespace fuzzsupport
