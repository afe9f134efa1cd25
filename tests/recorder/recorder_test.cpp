// The chart recorder: entries, counts, markers and the chart file.
#include <gtest/gtest.h>

#include "core/state.h"
#include "level/obj_ojo.h"
#include "recorder/obj_creador_lvl.h"
#include "support/harness.h"

namespace {

// Plays key presses into the Creador screen and checks what the recording holds in memory, on the
// screen and in the chart file. SetUp fills the shared state before entering, because entering
// reads the song number from it, and then keeps a pointer to the recorder instance. The tests
// press keys for one step at a time and read results through a separate store, so a saved value
// comes from the file and not from the recorder.
struct Recorder : ::testing::Test {
    zvtest::Harness h;
    zv::obj_creador_lvl* rec = nullptr;
    void SetUp() override {
        h.state().menu_song = 3;
        // Any value but 1 will do: the first test expects 1, which must then come from entering
        // the screen.
        h.state().nivel = 12;
        h.enter("Creador");
        rec = h.game().first<zv::obj_creador_lvl>();
    }
    // Presses the keys in one step and releases them before the next.
    void press(std::initializer_list<int> keys) {
        for (int k : keys) h.key_down(k);
        h.step();
        for (int k : keys) h.key_up(k);
    }
    // The lanes and counts expected here are 0 or more, so a result of -1 means the key is
    // missing.
    double saved(const std::string& key, double def = -1) {
        rt::IniStore ini(h.save_dir);
        ini.open("Yatagarasu.txt");
        return ini.read_real("Yatagarasu.txt", key, def);
    }
};

TEST_F(Recorder, StartsTheSongOnceAndTitlesTheRecording) {
    EXPECT_EQ(h.state().nivel, 1);
    EXPECT_EQ(h.state().name_song, "Yatagarasu");
    ASSERT_EQ(h.p.audio.voices().size(), 1u);
    EXPECT_EQ(h.p.audio.voices()[0].sound->name, "mus_3");
    EXPECT_FALSE(h.p.audio.voices()[0].loop);
    EXPECT_EQ(h.game().rate(), 60);
}

TEST_F(Recorder, RecordsOneKeyPerStepInKeyOrderWithTheStepCount) {
    press({rt::key::A});  // first step: count 1
    h.step(4);
    press({rt::key::S, rt::key::A});  // A wins over S
    press({rt::key::P, rt::key::J});  // J wins over P
    press({rt::key::P});
    press({rt::key::L});
    EXPECT_EQ(rec->fpn, 5);
    // Entry 0 is a filler that no key made, so five key steps give six values; fpn leaves it out.
    const std::vector<double> lanes = {0, 1, 1, 3, 6, 5};
    // A falls on step 1, steps 2 to 5 pass without a key, and the next four presses take steps 6
    // to 9.
    const std::vector<double> counts = {0, 1, 6, 7, 8, 9};
    EXPECT_EQ(rec->Nota_, lanes);
    EXPECT_EQ(rec->Alarm_, counts);

    std::vector<std::pair<double, rt::Color>> markers;
    h.game().each<zv::obj_ojo>([&](zv::obj_ojo& m) { markers.push_back({m.x, m.tint}); });
    const std::vector<std::pair<double, rt::Color>> want = {
        {74, rt::kWhite}, {74, rt::kWhite}, {360, rt::kWhite}, {360, 255}, {648, rt::kWhite}};
    EXPECT_EQ(markers, want);
    const auto* first = h.game().first<zv::obj_ojo>();
    EXPECT_EQ(first->vspeed, 60);
}

TEST_F(Recorder, ShowsTheEntryCountOnTheScreenLayer) {
    h.step();
    auto count_text = [&] {
        for (const auto& t : h.p.renderer.last_frame(rt::DrawCall::Kind::Text))
            if (t.x == 50 && t.y == 50) return t.text;
        return std::string("none");
    };
    EXPECT_EQ(count_text(), "0");
    press({rt::key::K});
    press({rt::key::J});
    EXPECT_EQ(count_text(), "2");
    press({rt::key::Space});
    EXPECT_EQ(count_text(), "2");  // saving does not change it
}

TEST_F(Recorder, SavingWritesEveryEntryAndRestartsTheCount) {
    press({rt::key::J});
    h.step(2);
    press({rt::key::K});
    press({rt::key::Space});
    EXPECT_EQ(saved("Nota_[1]"), 3);
    EXPECT_EQ(saved("Alarm_[1]"), 1);
    EXPECT_EQ(saved("Nota_[2]"), 4);
    EXPECT_EQ(saved("Alarm_[2]"), 4);
    EXPECT_NE(h.read_save("Yatagarasu.txt").find("Alarm_[2]=4.000000"), std::string::npos);
    EXPECT_EQ(rec->count_alarm, 1);  // the save's step counted from 0 again

    // The count stands at 1, the two empty steps bring it to 3 and A lands on 4; a count that ran
    // on would give 8.
    h.step(2);
    press({rt::key::A});
    press({rt::key::Space});
    EXPECT_EQ(saved("Nota_[3]"), 1);
    EXPECT_EQ(saved("Alarm_[3]"), 4);  // counted from the first save
    EXPECT_EQ(saved("Alarm_[2]"), 4);
}

TEST_F(Recorder, AShorterSaveLeavesHigherKeysAndAnEmptyOneWritesNothing) {
    press({rt::key::Space});  // nothing recorded yet
    EXPECT_FALSE(std::filesystem::exists(h.save_path("Yatagarasu.txt")));
    EXPECT_EQ(h.game().count_active(rt::type_id<zv::obj_ojo>()), 1u);  // its marker still drops

    {
        rt::IniStore ini(h.save_dir);
        // The file does not exist yet; close creates it, and must do so before the recorder saves.
        ini.open("Yatagarasu.txt");
        ini.write_real("Yatagarasu.txt", "Nota_[9]", 2);
        ini.close();
    }
    press({rt::key::S});
    press({rt::key::Space});
    EXPECT_EQ(saved("Nota_[1]"), 2);
    EXPECT_EQ(saved("Nota_[9]"), 2);
}

TEST_F(Recorder, EnterReturnsToTheSongSelectionAndBackspaceRestartsTheGame) {
    h.key_down(rt::key::Enter);
    h.step();
    h.key_up(rt::key::Enter);
    h.step();
    EXPECT_EQ(h.game().screen_name(), "rm_menu");

    // This makes a new recorder instance, so rec must not be used from here on.
    h.enter("Creador");
    h.key_down(rt::key::Backspace);
    h.step();
    h.key_up(rt::key::Backspace);
    h.step();
    EXPECT_EQ(h.game().screen_name(), "rm_valores");
    EXPECT_EQ(h.state().name_song, "No Song");  // the start-up ran again
}

}  // namespace
