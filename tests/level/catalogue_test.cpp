// The song catalogue: lookups by album and level, and what it draws.
#include "core/catalogue.h"

#include <gtest/gtest.h>

#include <set>

#include "level/obj_linea.h"
#include "support/harness.h"

namespace {

// The catalogue functions take the album or level from the global state, so each test sets that
// first, calls them, and then looks at what changed in the state, in a probe obj_linea or in a
// Chart. entry_count is the exception and is given the level. What the catalogue draws can be
// checked only through an object's screen handler, so two small drawer types call it during a step
// and the recorded text is read afterwards.
TEST(Catalogue, AlbumTitlesAndOutOfRangeLeavesTitle) {
    zvtest::Harness h;
    auto& g = h.state();
    // The order of the rows matters. Albums 0 and 6 have no title of their own, so they must still
    // show the one left by album 5.
    const std::pair<int, const char*> cases[] = {{1, "Easy Demon"},
                                                 {3, "Hard Demon"},
                                                 {5, "Extreme Demon"},
                                                 {0, "Extreme Demon"},
                                                 {6, "Extreme Demon"}};
    for (auto [album, title] : cases) {
        g.Albun = album;
        zv::Albunes();
        EXPECT_EQ(g.Albun_Name, title) << album;
    }
}

TEST(Catalogue, SongsByLevel) {
    zvtest::Harness h;
    auto& g = h.state();
    struct Case {
        int level;
        const char* title;
        int music;
        int entries;
    };
    const Case cases[] = {{1, "Rise Up", 3, 490},           {26, "8o", 35, 1281},
                          {27, "50,000", 21, 1288},         {5, "Pumped Up Kicks", 8, 781},
                          {8, "Nine Circles", 31, 781},     {33, "Nantendo", 39, 1524},
                          {35, "Silent Circles", 28, 1524}, {40, "Freedom Dive", 37, 2751}};
    for (const Case& c : cases) {
        g.nivel = c.level;
        zv::Canciones();
        EXPECT_EQ(g.name_song, c.title);
        EXPECT_EQ(g.menu_song, c.music);
        EXPECT_EQ(zv::entry_count(c.level), c.entries);
    }
}

TEST(Catalogue, LevelOutsideRangeChangesNothing) {
    zvtest::Harness h;
    auto& g = h.state();
    g.name_song = "kept";
    g.menu_song = 99;
    // The probe is built directly and never enters a screen; 7 is a marker value that shows
    // whether it was written to.
    zv::obj_linea probe;
    probe.max_hp = 7;
    zv::Chart chart;
    // 0 and 41 lie just outside the valid levels 1 to 40.
    for (int level : {0, 41, -3}) {
        g.nivel = level;
        zv::Canciones();
        zv::Notas_Maximas(probe);
        zv::Tablaturas(chart);
        EXPECT_EQ(g.name_song, "kept");
        EXPECT_EQ(g.menu_song, 99);
        EXPECT_EQ(probe.max_hp, 7);
        // Chart entries are counted from 1, so a last index of 0 means nothing was filled in.
        EXPECT_EQ(chart.Nota_.last_index(), 0u);
    }
}

TEST(Catalogue, TablaturasFillsTheLevelsChartUpToItsClosingMarker) {
    zvtest::Harness h;
    h.state().nivel = 1;
    zv::Chart chart;
    zv::Tablaturas(chart);
    ASSERT_EQ(chart.Nota_.last_index(), 490u);
    EXPECT_EQ(chart.Nota_.get(490), "6.000000");
    EXPECT_NE(chart.Nota_.get(489), "6.000000");
    zv::obj_linea probe;
    zv::Notas_Maximas(probe);
    EXPECT_EQ(probe.max_hp, 490);
}

// The rating is placed relative to the object passed in, so the drawer's own position decides
// where the text lands.
struct RatingDrawer : rt::Object<RatingDrawer> {
    static constexpr const char* type_name = "RatingDrawer";
    void on_draw_screen() override { zv::Dificultad_local(*this); }
};

// Every level: its entry count is its chart's length with the closing marker
// last, its music number is its own and in range, and its rating follows the
// level bands and never falls.
TEST(Catalogue, EveryLevelAgreesWithItsChartAndTheRules) {
    zvtest::Harness h;
    auto& g = h.state();
    // Last level of each rating 1 to 11.
    const int band_ends[] = {2, 5, 8, 10, 14, 18, 23, 29, 34, 39, 40};
    std::set<int> musics;
    for (int level = 1; level <= 40; ++level) {
        g.nivel = level;
        zv::Chart chart;
        zv::Tablaturas(chart);
        const std::size_t n = chart.Nota_.last_index();
        zv::obj_linea probe;
        zv::Notas_Maximas(probe);
        EXPECT_EQ(probe.max_hp, static_cast<double>(n)) << level;
        EXPECT_EQ(zv::entry_count(level), static_cast<int>(n)) << level;
        // Times and lanes are parallel tables read with the same index, so they must have the same
        // length.
        EXPECT_EQ(chart.Alarm_.last_index(), n) << level;
        EXPECT_EQ(chart.Nota_.get(n), "6.000000") << level;
        // Stops short of n. A marker anywhere earlier would end laying out there and lose the rest
        // of the chart.
        for (std::size_t i = 1; i < n; ++i)
            if (chart.Nota_.get(i) == "6.000000") ADD_FAILURE() << level << " marker at " << i;

        zv::Canciones();
        EXPECT_GE(g.menu_song, 0) << level;
        EXPECT_LE(g.menu_song, 43) << level;
        // The range 0 to 43 holds 44 numbers. Without these four, exactly 40 are left for the 40
        // levels, so with no repeats each one is used once.
        for (int taken : {5, 9, 10, 11}) EXPECT_NE(g.menu_song, taken) << level;
        // insert reports false in second when the number is already in the set, which means two
        // levels share their music.
        EXPECT_TRUE(musics.insert(static_cast<int>(g.menu_song)).second) << level;
    }

    h.enter("Niveles");
    // Placed far above the screen so that its text cannot be mistaken for the screen's own. The
    // rating is drawn 8 below the object, at -1000 + 8 = -992, the height searched for below.
    h.game().create<RatingDrawer>(0, -1000);
    int rating = 1;
    for (int level = 1; level <= 40; ++level) {
        // One increment is enough because levels rise by one and each band holds at least one
        // level. Level 40 is not above the last end, so the index stays within the table.
        if (level > band_ends[rating - 1]) ++rating;
        g.nivel = level;
        h.step();
        bool drawn = false;
        for (const auto& t : h.p.renderer.last_frame(rt::DrawCall::Kind::Text))
            drawn = drawn || (t.y == -992 && t.text == std::to_string(rating));
        EXPECT_TRUE(drawn) << "level " << level << " rating " << rating;
    }
}

// Draws what the catalogue draws, from a screen-layer handler.
struct CatalogueDrawer : rt::Object<CatalogueDrawer> {
    static constexpr const char* type_name = "CatalogueDrawer";
    void on_draw_screen() override {
        rt::game().draw().set_font("Down_Hill");
        zv::Dificultad_local(*this);
        zv::records();
    }
};

// Keeps the drawing order, so an index into this list also finds the matching call in the
// renderer's frame.
std::vector<std::string> drawn_texts(zvtest::Harness& h) {
    std::vector<std::string> out;
    for (const auto& c : h.p.renderer.last_frame(rt::DrawCall::Kind::Text)) out.push_back(c.text);
    return out;
}

TEST(Catalogue, RatingAndRecordAsDrawn) {
    struct Case {
        int level;
        const char* dificultad;
        const char* rating;  // "" when none is drawn
        const char* record;  // "" when none is drawn
    };
    // HARD reads pianorecord2, and the three tables get different scores for level 2 so that a
    // wrong table would show. Levels 3, 40 and 41 have no score and draw 0. NORMAL matches no
    // table and draws no record, and level 41 has no rating yet still draws a record.
    const Case cases[] = {{2, "HARD", "1", "Record: 1500"},
                          {3, "EASY", "2", "Record: 0"},
                          {40, "INSANE", "11", "Record: 0"},
                          {2, "NORMAL", "1", ""},
                          {41, "HARD", "", "Record: 0"}};
    for (const Case& c : cases) {
        zvtest::Harness h;
        h.state().nivel = c.level;
        h.state().dificultad = c.dificultad;
        h.state().pianorecord1[2] = 900;
        h.state().pianorecord2[2] = 1500;
        h.state().pianorecord3[2] = 700;
        h.enter("Niveles");  // draws no record line of its own
        auto& d = h.game().create<CatalogueDrawer>(200, 100);
        h.step();
        const auto texts = drawn_texts(h);
        const auto rating = std::find(texts.begin(), texts.end(), std::string(c.rating));
        if (*c.rating) {
            ASSERT_NE(rating, texts.end()) << c.level;
            const auto calls = h.p.renderer.last_frame(rt::DrawCall::Kind::Text);
            const auto& call = calls[static_cast<std::size_t>(rating - texts.begin())];
            EXPECT_EQ(call.y, d.y + 8);
            EXPECT_EQ(call.color, rt::kBlack);
            EXPECT_DOUBLE_EQ(call.xscale, 0.67);
        }
        // 15 outline copies and the text itself, or nothing at all.
        const long n = std::count(texts.begin(), texts.end(), std::string(c.record));
        EXPECT_EQ(n, *c.record ? 16 : 0) << c.level << c.dificultad;
        // Counting empty strings would not notice a record drawn by mistake, so each text is
        // checked for the prefix; rfind from position 0 matches only at the start.
        if (!*c.record) {
            for (const auto& t : texts) EXPECT_EQ(t.rfind("Record", 0), std::string::npos);
        }
    }
}

}  // namespace
