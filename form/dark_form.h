// A monitor covered in black: the monitors that do not show the clock when
// the user wants only the primary one lit. It is a window like the clock's,
// over the whole monitor and above all others, with nothing on it; a click
// on it or a character key ends the program, as on the clock.
#pragma once

#include <cstdint>

#include "runtime/form.h"

class DarkForm : public rt::Form {
public:
    explicit DarkForm(rt::Services services);

    void Form_Load() override;
    void Form_Click() override;
    void Form_KeyPress(int16_t& KeyAscii) override;
};
