/*
 * Fills a UserData with a small two-field map, its story scripts and a player, so that field tests
 * start from a known state without a server. SeatField() builds all of it through the three
 * smaller helpers, which a test can also call afterwards to change or add single entries. Each
 * helper writes at a given index and raises the matching top value, which is the highest index in
 * use and not a count.
 */
#pragma once

#include "Classes/State/UserData.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace fieldtest
{

inline constexpr int kPlayer = 7;
// The first field's slots: the player's castle, an enemy village next to it, a hurt enemy tower next to it,
// nobody's marsh beyond the village.
inline constexpr int kCastle = 0;
// These constants are indices into territories and also the values stored as borders.
inline constexpr int kVillage = 1;
inline constexpr int kTower = 2;
inline constexpr int kMarsh = 3;
// The second field's one territory.
inline constexpr int kFrontier = 4;

// Meant to be written in place as an argument: borders only points at a temporary array, so a row
// kept for later could outlive its list.
struct TerritoryRow
{
    int index;
    int field;
    int icon;
    int x, y;
    std::initializer_list<int> borders;
    // A side, not a player's index: 1 for the player's castle, 0 for the enemy, -1 for nobody.
    int owner;
    int nowHP, hp;
};

// Replaces the whole entry, so fields missing from the row, such as hp_full_time, must be set
// after this call.
inline void SeatTerritory(UserData& u, const TerritoryRow& row)
{
    _TerritoryBaseInfo& t = u.territories[row.index];
    t = {};
    t.index = row.index;
    t.field_id = row.field;
    t.icon = row.icon;
    t.posx = row.x;
    t.posy = row.y;
    // Unused places hold -1 because 0 is a real territory, the castle. The village's list becomes
    // 0, 3, then -1 to the end. The row may not have more borders than closed has places.
    std::fill(std::begin(t.closed), std::end(t.closed), -1);
    std::copy(row.borders.begin(), row.borders.end(), t.closed);
    t.owner = row.owner;
    t.nowHP = row.nowHP;
    t.hp = row.hp;
    t.cooltime_battle = 1800;
    u.territoryTop = std::max(u.territoryTop, row.index);
}

inline void SeatScript(UserData& u, int script, std::initializer_list<int> lines)
{
    _FieldScript& s = u.fieldScripts[script];
    s.index = script;
    std::fill(std::begin(s.lines), std::end(s.lines), -1);
    std::copy(lines.begin(), lines.end(), s.lines);
    u.scriptTop = std::max(u.scriptTop, script);
}

inline void SeatLine(UserData& u, int line, const char* english, const char* korean, int face)
{
    _ScriptLine& l = u.scriptLines[line];
    // Text longer than the buffer is cut and still terminated; the "%s" keeps a percent sign in
    // the text literal.
    std::snprintf(l.text, sizeof l.text, "%s", english);
    std::snprintf(l.textkr, sizeof l.textkr, "%s", korean);
    l.icon = face;
    u.scriptLineTop = std::max(u.scriptLineTop, line);
}

// Two fields: the first under way (its opening already told), the second for grade 5.
inline void SeatField(UserData& u)
{
    u.serverAddress = "127.0.0.1:9";
    u.useridx = kPlayer;
    u.username = "Aria";
    u.coin = 30000;
    // Above the open_grade of both fields, 1 and 5.
    u.cacheGrade = 6;
    u.weekly_score = 1240;
    u.fieldidx = 0;
    u.fieldnext = 0;

    const struct
    {
        int index, picture, grade, opening, ending, reward;
    } fields[] = {{0, 1, 1, 0, 1, 50000}, {1, 2, 5, 2, 3, 200000}};
    for (const auto& row : fields)
    {
        _FieldBaseInfo& f = u.fields[row.index];
        f = {};
        f.index = row.index;
        f.backimage = row.picture;
        f.open_grade = row.grade;
        f.openscript = row.opening;
        f.endscript = row.ending;
        f.reward = row.reward;
        f.readScript = 1;
    }
    u.fieldTop = 1;

    // The helpers only ever raise the top values, so they're reset first; otherwise a higher one
    // from earlier data would remain. This one ends at 4, the frontier.
    u.territoryTop = 0;
    SeatTerritory(u, {kCastle, 0, 99, 160, 360, {kVillage, kTower}, 1, 3000, 3000});
    SeatTerritory(u, {kVillage, 0, 1, 400, 300, {kCastle, kMarsh}, 0, 3000, 3000});
    SeatTerritory(u, {kTower, 0, 3, 400, 480, {kCastle}, 0, 1500, 3000});
    SeatTerritory(u, {kMarsh, 0, 5, 640, 300, {kVillage}, -1, 3000, 3000});
    SeatTerritory(u, {kFrontier, 1, 9, 600, 360, {}, 0, 12000, 12000});
    // Has to follow SeatTerritory(), which clears the entry. The tower stands at 1,500 of 3,000,
    // with its full-health time still ahead.
    u.territories[kTower].hp_full_time = UserData::deviceTime() + 600;

    u.scriptTop = 0;
    u.scriptLineTop = 0;
    SeatScript(u, 0, {0, 1});
    SeatScript(u, 1, {2, 3});
    SeatScript(u, 2, {4});
    SeatLine(u, 0, "The plains burn.", "평원이 불타고 있어요.", 1);
    SeatLine(u, 1, "Touch an enemy territory next to ours.", "우리 영토와 맞닿은 적의 영토를 터치하세요.", 1);
    SeatLine(u, 2, "The keep has fallen!", "성채가 무너졌다!", 2);
    SeatLine(u, 3, "The Frostmarch waits.", "서리 변경이 기다려요.", 1);
    SeatLine(u, 4, "Snow hides the wolves.", "눈보라 속에 늑대들이 숨어 있어요.", 1);
}

} // namespace fieldtest
