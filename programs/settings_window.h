// What a settings window is given and what it gives, the same in every
// program: it opens on the settings it is given (drawn through
// settings/dialog_model.h), strikes the bell to try at the volume its
// slider shows, makes a missing dates file with the example before the
// editor opens it, and on OK keeps the settings the user chose in the store
// (OK stays open, saying why, when the store cannot keep them); Cancel keeps
// nothing. The program ends with status 0 either way.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "runtime/services.h"
#include "runtime/user_files.h"
#include "settings/schema.h"
#include "settings/store.h"

namespace programs {

// The bell a settings window strikes on request: its sound file and what
// the volume mixer calls it.
struct BellToTry {
    std::string file;
    std::string name;
};

// The first bell of the watch, among the sounds beside the program in
// `programFolder`.
BellToTry firstBell(const std::string& programFolder);


// Strikes the bell to try. The player is made at the first strike and made
// again only when the volume has changed since: a strike at the same volume
// stops the one still sounding, as a bell struck again would.
class BellStriker {
public:
    using MakePlayer = std::function<std::unique_ptr<rt::SoundPlayer>(int volumePercent)>;

    BellStriker(BellToTry bell, MakePlayer makePlayer) : bell_(std::move(bell)), makePlayer_(std::move(makePlayer)) {}

    void strike(int volumePercent);

private:
    BellToTry bell_;
    MakePlayer makePlayer_;
    std::unique_ptr<rt::SoundPlayer> player_;
    int playerVolume_ = -1;
};

// What a settings window is given: the settings it opens on, the store that
// keeps them on OK (it outlives the window), the user's files where a
// missing dates file is made, the bell it strikes and how to make a player
// at the slider's volume, and the dates file's example.
struct SettingsWindowInput {
    settings::Settings settings;
    settings::Store& store;
    rt::UserFiles& files;
    BellToTry bell;
    BellStriker::MakePlayer makePlayer;
    const char* datesExample = "";
};

}  // namespace programs
