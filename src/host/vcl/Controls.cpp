/*
 * Translates Qt keys into virtual key codes and those codes into characters, and holds the theme
 * switch and the form lookup. A key is tried as a keypad key if the event carries the keypad
 * modifier, then as part of the digit, letter and function key runs, then as a single key, and
 * last as a shifted character of the US layout. The keypad must come first because Qt gives a
 * keypad digit the same key value as the main one and marks it only by the modifier.
 */
#include "host/vcl/Controls.h"

#include <QKeyEvent>
#include <QWidget>

namespace pds::host {

namespace {

// One flag for the whole process, read and written without a lock.
bool ThemesOn = false;

// Shifted characters of the US layout and the key that gives them.
int KeyOfShiftedChar(int qtKey)
{
    // Qt reports the character typed, so Shift+1 arrives as Key_Exclam; this leads back to the key
    // pressed. Digit keys have their character as code, so '1' stands for 0x31.
    switch (qtKey) {
    case Qt::Key_Exclam: return '1';
    case Qt::Key_At: return '2';
    case Qt::Key_NumberSign: return '3';
    case Qt::Key_Dollar: return '4';
    case Qt::Key_Percent: return '5';
    case Qt::Key_AsciiCircum: return '6';
    case Qt::Key_Ampersand: return '7';
    case Qt::Key_Asterisk: return '8';
    case Qt::Key_ParenLeft: return '9';
    case Qt::Key_ParenRight: return '0';
    case Qt::Key_Plus: return vk::OemPlus;
    case Qt::Key_Underscore: return vk::OemMinus;
    case Qt::Key_Less: return vk::OemComma;
    case Qt::Key_Greater: return vk::OemPeriod;
    case Qt::Key_Colon: return vk::OemSemicolon;
    case Qt::Key_Question: return vk::OemSlash;
    case Qt::Key_AsciiTilde: return vk::OemTilde;
    case Qt::Key_BraceLeft: return vk::OemOpenBracket;
    case Qt::Key_Bar: return vk::OemBackslash;
    case Qt::Key_BraceRight: return vk::OemCloseBracket;
    case Qt::Key_QuoteDbl: return vk::OemQuote;
    default: return 0;
    }
}

} // namespace

int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::KeypadModifier) {
        // Keypad 5 gives 0x60 + 5 = 0x65, while the main 5 gives 0x35. Keypad keys not matched in
        // this block, such as the arrows with Num Lock off, go on to the general tables below.
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return vk::Numpad0 + (qtKey - Qt::Key_0);
        switch (qtKey) {
        // The keypad's point key; with Num Lock off it is Delete and stays so.
        case Qt::Key_Period:
        case Qt::Key_Comma: return vk::Decimal;
        case Qt::Key_Plus: return vk::Add;
        case Qt::Key_Minus: return vk::Subtract;
        case Qt::Key_Asterisk: return vk::Multiply;
        case Qt::Key_Slash: return vk::Divide;
        case Qt::Key_Enter: return vk::Return;
        default: break;
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return '0' + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 'A' + (qtKey - Qt::Key_A);
    // Relies on both numberings running without gaps: F12 gives 0x70 + 11 = 0x7B.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return vk::F1 + (qtKey - Qt::Key_F1);
    switch (qtKey) {
    case Qt::Key_Backspace: return vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the modifiers tell the
    // direction.
    case Qt::Key_Backtab: return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return vk::Return;
    case Qt::Key_Shift: return vk::Shift;
    case Qt::Key_Control: return vk::Control;
    case Qt::Key_Alt: return vk::Menu;
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Space: return vk::Space;
    case Qt::Key_PageUp: return vk::Prior;
    case Qt::Key_PageDown: return vk::Next;
    case Qt::Key_End: return vk::End;
    case Qt::Key_Home: return vk::Home;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Insert: return vk::Insert;
    case Qt::Key_Delete: return vk::Delete;
    case Qt::Key_Equal: return vk::OemPlus;
    case Qt::Key_Minus: return vk::OemMinus;
    case Qt::Key_Comma: return vk::OemComma;
    case Qt::Key_Period: return vk::OemPeriod;
    case Qt::Key_Semicolon: return vk::OemSemicolon;
    case Qt::Key_Slash: return vk::OemSlash;
    case Qt::Key_QuoteLeft: return vk::OemTilde;
    case Qt::Key_BracketLeft: return vk::OemOpenBracket;
    case Qt::Key_Backslash: return vk::OemBackslash;
    case Qt::Key_BracketRight: return vk::OemCloseBracket;
    case Qt::Key_Apostrophe: return vk::OemQuote;
    default: return KeyOfShiftedChar(qtKey);
    }
}

int VirtualKeyOf(const QKeyEvent& event)
{
    return VirtualKeyOf(event.key(), event.modifiers());
}

QChar UnshiftedCharOfVirtualKey(int key)
{
    // These codes equal their characters. That does not hold in general: 0x2E is Delete, though as
    // a character it would be a point, so the other keys are listed one by one.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QChar(key);
    switch (key) {
    case vk::Space: return QLatin1Char(' ');
    case vk::Multiply: return QLatin1Char('*');
    case vk::Add: return QLatin1Char('+');
    case vk::Subtract: return QLatin1Char('-');
    case vk::Decimal: return QLatin1Char('.');
    case vk::Divide: return QLatin1Char('/');
    case vk::OemSemicolon: return QLatin1Char(';');
    // The code is named after the shifted character, but without Shift the key gives "="; the plus
    // sign belongs to the keypad's Add.
    case vk::OemPlus: return QLatin1Char('=');
    case vk::OemComma: return QLatin1Char(',');
    case vk::OemMinus: return QLatin1Char('-');
    case vk::OemPeriod: return QLatin1Char('.');
    case vk::OemSlash: return QLatin1Char('/');
    case vk::OemTilde: return QLatin1Char('`');
    case vk::OemOpenBracket: return QLatin1Char('[');
    case vk::OemBackslash: return QLatin1Char('\\');
    case vk::OemCloseBracket: return QLatin1Char(']');
    case vk::OemQuote: return QLatin1Char('\'');
    default: return QChar();
    }
}

bool ThemeServicesEnabled()
{
    return ThemesOn;
}

// Nothing is repainted here; a widget sees the change when it next asks.
void SetThemeServicesEnabled(bool enabled)
{
    ThemesOn = enabled;
}

QWidget* GetParentForm(QWidget* widget)
{
    return widget ? widget->window() : nullptr;
}

} // namespace pds::host
