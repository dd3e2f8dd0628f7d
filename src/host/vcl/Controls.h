#pragma once
// What the panels and edits of the widget platform share: event
// types, alignment, virtual key codes of key events, the theme switch.
#include <QChar>
#include <QtCore/qnamespace.h>
#include <QString>

#include <functional>

class QKeyEvent;
class QObject;
class QWidget;

namespace pds::host {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// An event handler that receives the object that fired it.
using TNotifyEvent = std::function<void(QObject* sender)>;
// A key-down handler; setting `key` to 0 cancels the key.
using TKeyEvent = std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)>;

// Virtual key codes as the platform numbers them.
namespace vk {
inline constexpr int Back = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Return = 0x0D;
inline constexpr int Shift = 0x10;
inline constexpr int Control = 0x11;
inline constexpr int Menu = 0x12;   // Alt
inline constexpr int Escape = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Prior = 0x21;
inline constexpr int Next = 0x22;
inline constexpr int End = 0x23;
inline constexpr int Home = 0x24;
inline constexpr int Left = 0x25;
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Insert = 0x2D;
inline constexpr int Delete = 0x2E;
inline constexpr int Numpad0 = 0x60;
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Subtract = 0x6D;
inline constexpr int Decimal = 0x6E;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70;
inline constexpr int OemSemicolon = 0xBA;
inline constexpr int OemPlus = 0xBB;    // the "=" key
inline constexpr int OemComma = 0xBC;
inline constexpr int OemMinus = 0xBD;
inline constexpr int OemPeriod = 0xBE;
inline constexpr int OemSlash = 0xBF;
inline constexpr int OemTilde = 0xC0;
inline constexpr int OemOpenBracket = 0xDB;
inline constexpr int OemBackslash = 0xDC;
inline constexpr int OemCloseBracket = 0xDD;
inline constexpr int OemQuote = 0xDE;
} // namespace vk

// The virtual key of a Qt key event (US keyboard layout for the character
// keys: Shift+"=" is the "=" key); 0 for a key without one.
int VirtualKeyOf(const QKeyEvent& event);
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);

// The character a virtual key gives without Shift (capital letters for the
// letter keys, the keypad's operators and point for its keys); a null
// character when it gives none.
QChar UnshiftedCharOfVirtualKey(int virtualKey);

// Whether themed drawing is in force. This layer draws every control in the
// classic look, so it answers false unless a host switches it on.
bool ThemeServicesEnabled();
void SetThemeServicesEnabled(bool enabled);

// The top-level widget (form) that holds the widget; the widget itself when it
// is a window; nullptr for nullptr.
QWidget* GetParentForm(QWidget* widget);

} // namespace pds::host
