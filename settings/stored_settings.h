// Reading the settings out of a store and writing them into it, by the
// schema's rows, with one rule for what is wrong in it on every platform:
// each bad value is told once, naming the store, the key, the value, what
// a good one is and what is used instead, and gives nothing; each name of
// a section that the schema does not know is told once and ignored.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>

#include "settings/schema.h"
#include "settings/store.h"

namespace settings {

using Warn = std::function<void(const std::string&)>;

// The choices the store gives for the parts, each fault told through `warn`.
Choices read(const Store& store, std::initializer_list<Part> parts, const Warn& warn);

// Writes every key of the parts. False, with the reason, when the store
// could not keep them.
bool write(Store& store, const Settings& settings, std::initializer_list<Part> parts, std::string& error);

}  // namespace settings
