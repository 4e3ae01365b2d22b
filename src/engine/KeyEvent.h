#pragma once

namespace manna {

// The keys game code reads, by the engine's own names. The engine translates the platform's
// key codes once, where its events arrive; a key without a name here arrives as Unknown.
enum class Key {
    Unknown,
    // Esc on the desktop. A phone's back button arrives as the same key (see Back below), so
    // a screen handles both in one case.
    Escape,
    Enter,  // Return and the keypad's Enter
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    // A phone's back button: another name of Escape, for code that reads better with it.
    // Last, so that no name after it shares its value.
    Back = Escape,
};

// Digits, letters and function keys are consecutive, so they can be counted through.
static_assert(static_cast<int>(Key::Digit9) - static_cast<int>(Key::Digit0) == 9);
static_assert(static_cast<int>(Key::Z) - static_cast<int>(Key::A) == 25);
static_assert(static_cast<int>(Key::F12) - static_cast<int>(Key::F1) == 11);

// The key of a digit 0..9; Unknown for any other number.
constexpr Key DigitKey(int digit) {
    return digit >= 0 && digit <= 9 ? static_cast<Key>(static_cast<int>(Key::Digit0) + digit)
                                    : Key::Unknown;
}

// 0..9 for the digit keys, -1 for any other key.
constexpr int DigitOf(Key key) {
    int digit = static_cast<int>(key) - static_cast<int>(Key::Digit0);
    return digit >= 0 && digit <= 9 ? digit : -1;
}

// A key press delivered to the current screen.
struct KeyEvent {
    Key key = Key::Unknown;
    bool repeat = false;
    bool shift = false;
    bool ctrl = false;
};

}  // namespace manna
