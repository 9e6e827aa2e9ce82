#pragma once
// The files of the game's sounds and particle bursts, each name written once: the game plays
// them by these names, the asset generator makes exactly these files, and the asset tests
// check them. Header only, so that the asset generator reads it without the game.

#include <array>
#include <string_view>

namespace effectfiles {

// A sound, and whether it is looping music (the others are one-shot effects).
struct Sound {
    const char* file;
    bool music;
};

inline constexpr const char* BACKGROUND_MUSIC = "sound/background.mp3";
inline constexpr const char* CLICK_SOUND = "sound/click.mp3";
inline constexpr const char* BREAK_RECORD_SOUND = "sound/breakrecord.mp3";
inline constexpr const char* SHOOT_SOUND = "sound/shoot.mp3";
inline constexpr const char* FALL_SOUND = "sound/fall.mp3";
inline constexpr const char* BOMB_SOUND = "sound/bomb.mp3";
inline constexpr const char* CELL_LIFE_SOUND = "sound/celllife.mp3";
inline constexpr const char* CELL_NONE_SOUND = "sound/cellnone.mp3";
inline constexpr const char* CELL_V_OR_H_SOUND = "sound/cellVorH.mp3";
inline constexpr const char* CELL_OTHER_SOUND = "sound/cellother.mp3";
inline constexpr const char* USE_SKILL_SOUND = "sound/useSkill.mp3";
inline constexpr const char* END_MUSIC = "sound/end.mp3";

// The sounds by number: SOUNDS[n - 1] is SimpleAudio's sound n.
inline constexpr std::array<Sound, 12> SOUNDS = {{
    {BACKGROUND_MUSIC, true},
    {CLICK_SOUND, false},
    {BREAK_RECORD_SOUND, false},
    {SHOOT_SOUND, false},
    {FALL_SOUND, false},
    {BOMB_SOUND, false},
    {CELL_LIFE_SOUND, false},
    {CELL_NONE_SOUND, false},
    {CELL_V_OR_H_SOUND, false},
    {CELL_OTHER_SOUND, false},
    {USE_SKILL_SOUND, false},
    {END_MUSIC, true},
}};

inline constexpr const char* BLUE_PARTICLE = "particle/blue.plist";
inline constexpr const char* BOMB_PARTICLE = "particle/bomb.plist";
inline constexpr const char* GRAY_PARTICLE = "particle/gray.plist";
inline constexpr const char* LIFE_PARTICLE = "particle/life.plist";
inline constexpr const char* PINK_PARTICLE = "particle/pink.plist";
inline constexpr const char* PURPLE_PARTICLE = "particle/purple.plist";
inline constexpr const char* RED_PARTICLE = "particle/red.plist";
inline constexpr const char* SALMON_PINK_PARTICLE = "particle/salmonpink.plist";
inline constexpr const char* SKY_BLUE_PARTICLE = "particle/skyblue.plist";
inline constexpr const char* YELLOW_PARTICLE = "particle/yellow.plist";
// The all-columns skill's burst and the big-bomb skill's.
inline constexpr const char* ALL_COLUMNS_SKILL_PARTICLE = "particle/skill_dld.plist";
inline constexpr const char* BIG_BOMB_SKILL_PARTICLE = "particle/skill_bigbomb.plist";

// Every particle file, in the order the particle manager reads them when it is made.
inline constexpr std::array<const char*, 12> PARTICLES = {
    BLUE_PARTICLE,
    BOMB_PARTICLE,
    GRAY_PARTICLE,
    LIFE_PARTICLE,
    PINK_PARTICLE,
    PURPLE_PARTICLE,
    RED_PARTICLE,
    SALMON_PINK_PARTICLE,
    SKY_BLUE_PARTICLE,
    YELLOW_PARTICLE,
    ALL_COLUMNS_SKILL_PARTICLE,
    BIG_BOMB_SKILL_PARTICLE,
};

// The burst of each brick colour, by colour number.
inline constexpr std::array<const char*, 8> COLOR_PARTICLES = {
    SKY_BLUE_PARTICLE,
    PINK_PARTICLE,
    YELLOW_PARTICLE,
    PURPLE_PARTICLE,
    SALMON_PINK_PARTICLE,
    RED_PARTICLE,
    GRAY_PARTICLE,
    BLUE_PARTICLE,
};

// The particle file's name without its folder and extension ("bomb" for BOMB_PARTICLE), as
// the asset generator's particle definitions name it.
constexpr std::string_view particleName(std::string_view file) {
    const size_t slash = file.rfind('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    const size_t dot = file.rfind('.');
    return dot == std::string_view::npos ? file : file.substr(0, dot);
}

} // namespace effectfiles
