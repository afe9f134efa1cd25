// Written by tools/chartgen/chartgen.py; edit the generator, not this file.
#include <array>

#include "charts/charts.h"

namespace zv {

namespace {

// clang-format off
constexpr SongSection kSections1[] = {{SectionKind::Verse, 0, 1216, 81}, {SectionKind::Chorus, 1216, 2432, 91}, {SectionKind::Chorus, 2432, 3648, 91}, {SectionKind::Chorus, 3648, 4864, 91}, {SectionKind::Chorus, 4864, 6080, 94}, {SectionKind::Chorus, 6080, 7296, 91}, {SectionKind::Chorus, 7296, 8512, 100}, {SectionKind::Chorus, 8512, 9728, 88}, {SectionKind::Outro, 9728, 10015, 13}};
// Each row is a section's kind, start, end and a last number; starts and ends are in the units
// that beat_units counts. Each section starts where the one before ends, so moving a boundary
// means changing two numbers. This is the "verse-chorus" order: intro, verse, chorus, verse,
// chorus, break, chorus, outro. With a beat of 52 units the intro's 1248 is 24 beats and a verse's
// 2080 is 40.
constexpr SongSection kSections2[] = {{SectionKind::Intro, 0, 1248, 38}, {SectionKind::Verse, 1248, 3328, 60}, {SectionKind::Chorus, 3328, 5408, 100}, {SectionKind::Verse, 5408, 7488, 60}, {SectionKind::Chorus, 7488, 9568, 100}, {SectionKind::Break, 9568, 10608, 26}, {SectionKind::Chorus, 10608, 12688, 100}, {SectionKind::Outro, 12688, 13936, 40}};
// The "build-drop" order runs intro, build, drop, break, build, drop, outro, and the second drop
// is the longer: 1728 units (36 beats of 48) against 2304 (48 beats). In tables whose form is not
// "given", the last number depends on the kind alone: intro 38, verse 60, build 72, chorus and
// drop 100, bridge 52, break 26, outro 40.
constexpr SongSection kSections3[] = {{SectionKind::Intro, 0, 1152, 38}, {SectionKind::Build, 1152, 2496, 72}, {SectionKind::Drop, 2496, 4224, 100}, {SectionKind::Break, 4224, 5184, 26}, {SectionKind::Build, 5184, 6528, 72}, {SectionKind::Drop, 6528, 8832, 100}, {SectionKind::Outro, 8832, 9984, 40}};
// A "given" table follows no fixed order. It is cut every 32 beats, here 32 x 28 = 896 units, and
// the outro takes what is left, just 3 units. The last numbers vary from piece to piece, and the
// largest in the table is 100. The kinds follow them: 85 and up is a chorus, 84 and down a verse,
// with breaks and the outro outside that split.
constexpr SongSection kSections4[] = {{SectionKind::Verse, 0, 896, 7}, {SectionKind::Chorus, 896, 1792, 98}, {SectionKind::Verse, 1792, 2688, 82}, {SectionKind::Chorus, 2688, 3584, 85}, {SectionKind::Verse, 3584, 4480, 75}, {SectionKind::Verse, 4480, 5376, 84}, {SectionKind::Chorus, 5376, 6272, 95}, {SectionKind::Verse, 6272, 7168, 76}, {SectionKind::Break, 7168, 8064, 45}, {SectionKind::Verse, 8064, 8960, 82}, {SectionKind::Verse, 8960, 9856, 82}, {SectionKind::Chorus, 9856, 10752, 85}, {SectionKind::Verse, 10752, 11648, 78}, {SectionKind::Chorus, 11648, 12544, 91}, {SectionKind::Chorus, 12544, 13440, 100}, {SectionKind::Verse, 13440, 14336, 84}, {SectionKind::Verse, 14336, 15232, 76}, {SectionKind::Verse, 15232, 16128, 40}, {SectionKind::Outro, 16128, 16131, 5}};
// The "rondo" order brings the chorus back four times, with a verse, the bridge and a verse
// between, so the middle reads the same from both ends. Boundaries still fall on whole beats: the
// first chorus is 1728 units, 72 beats of 24.
constexpr SongSection kSections5[] = {{SectionKind::Intro, 0, 1248, 38}, {SectionKind::Chorus, 1248, 2976, 100}, {SectionKind::Verse, 2976, 4608, 60}, {SectionKind::Chorus, 4608, 6240, 100}, {SectionKind::Bridge, 6240, 7872, 52}, {SectionKind::Chorus, 7872, 9504, 100}, {SectionKind::Verse, 9504, 10656, 60}, {SectionKind::Chorus, 10656, 12288, 100}, {SectionKind::Outro, 12288, 13536, 40}};
// The "ternary" order is intro, two choruses back to back, bridge, break, chorus, outro. The two
// choruses stay separate rows although kind and last number match, so a change of row is not
// always a change of either. The final chorus is the longest section: 2736 units, 76 beats of 36.
constexpr SongSection kSections6[] = {{SectionKind::Intro, 0, 1152, 38}, {SectionKind::Chorus, 1152, 3312, 100}, {SectionKind::Chorus, 3312, 4896, 100}, {SectionKind::Bridge, 4896, 7056, 52}, {SectionKind::Break, 7056, 8064, 26}, {SectionKind::Chorus, 8064, 10800, 100}, {SectionKind::Outro, 10800, 11952, 40}};
// The break here carries 89, which the 85 split would make a chorus, so a break's kind cannot be
// worked out from its last number. Pieces are 640 units, 32 beats of 20, and the outro holds the
// remaining 199, just short of 10 beats.
constexpr SongSection kSections7[] = {{SectionKind::Verse, 0, 640, 80}, {SectionKind::Chorus, 640, 1280, 87}, {SectionKind::Chorus, 1280, 1920, 100}, {SectionKind::Chorus, 1920, 2560, 94}, {SectionKind::Chorus, 2560, 3200, 85}, {SectionKind::Chorus, 3200, 3840, 96}, {SectionKind::Break, 3840, 4480, 89}, {SectionKind::Verse, 4480, 5120, 81}, {SectionKind::Chorus, 5120, 5760, 91}, {SectionKind::Chorus, 5760, 6400, 87}, {SectionKind::Verse, 6400, 7040, 78}, {SectionKind::Chorus, 7040, 7680, 94}, {SectionKind::Chorus, 7680, 8320, 96}, {SectionKind::Chorus, 8320, 8960, 85}, {SectionKind::Outro, 8960, 9159, 48}};
// The "strophic" order is intro, verse, build, chorus, break, verse, chorus, outro; the build
// comes only before the first chorus. The second chorus is the longer, 2464 units against 2024, or
// 112 beats of 22 against 92.
constexpr SongSection kSections8[] = {{SectionKind::Intro, 0, 1056, 38}, {SectionKind::Verse, 1056, 3080, 60}, {SectionKind::Build, 3080, 4576, 72}, {SectionKind::Chorus, 4576, 6600, 100}, {SectionKind::Break, 6600, 7568, 26}, {SectionKind::Verse, 7568, 9064, 60}, {SectionKind::Chorus, 9064, 11528, 100}, {SectionKind::Outro, 11528, 12584, 40}};
// The 84 at 3200 is a verse and the 85 at 1920 a chorus, one step apart across the split. The
// outro's 386 units are 19.3 beats of 20, so the end of a "given" table need not fall on a beat.
constexpr SongSection kSections9[] = {{SectionKind::Verse, 0, 640, 62}, {SectionKind::Verse, 640, 1280, 80}, {SectionKind::Chorus, 1280, 1920, 95}, {SectionKind::Chorus, 1920, 2560, 85}, {SectionKind::Chorus, 2560, 3200, 90}, {SectionKind::Verse, 3200, 3840, 84}, {SectionKind::Verse, 3840, 4480, 79}, {SectionKind::Break, 4480, 5120, 82}, {SectionKind::Verse, 5120, 5760, 75}, {SectionKind::Chorus, 5760, 6400, 97}, {SectionKind::Chorus, 6400, 7040, 93}, {SectionKind::Verse, 7040, 7680, 72}, {SectionKind::Chorus, 7680, 8320, 89}, {SectionKind::Chorus, 8320, 8960, 100}, {SectionKind::Chorus, 8960, 9600, 87}, {SectionKind::Outro, 9600, 9986, 41}};
constexpr SongSection kSections10[] = {{SectionKind::Intro, 0, 1056, 38}, {SectionKind::Verse, 1056, 3080, 60}, {SectionKind::Chorus, 3080, 5104, 100}, {SectionKind::Verse, 5104, 7040, 60}, {SectionKind::Chorus, 7040, 8976, 100}, {SectionKind::Break, 8976, 9944, 26}, {SectionKind::Chorus, 9944, 11880, 100}, {SectionKind::Outro, 11880, 12936, 40}};
// Intro and outro need not match in length: 1536 units are 48 beats of 32 and 1408 are 44. In the
// tables with a named form every section is a multiple of four beats, which a hand-moved boundary
// would easily break.
constexpr SongSection kSections11[] = {{SectionKind::Intro, 0, 1536, 38}, {SectionKind::Build, 1536, 3584, 72}, {SectionKind::Drop, 3584, 6272, 100}, {SectionKind::Break, 6272, 7680, 26}, {SectionKind::Build, 7680, 9728, 72}, {SectionKind::Drop, 9728, 13184, 100}, {SectionKind::Outro, 13184, 14592, 40}};
constexpr SongSection kSections12[] = {{SectionKind::Intro, 0, 1280, 38}, {SectionKind::Chorus, 1280, 3040, 100}, {SectionKind::Verse, 3040, 4640, 60}, {SectionKind::Chorus, 4640, 6240, 100}, {SectionKind::Bridge, 6240, 7840, 52}, {SectionKind::Chorus, 7840, 9440, 100}, {SectionKind::Verse, 9440, 10560, 60}, {SectionKind::Chorus, 10560, 12160, 100}, {SectionKind::Outro, 12160, 13440, 40}};
constexpr SongSection kSections13[] = {{SectionKind::Intro, 0, 1200, 38}, {SectionKind::Chorus, 1200, 3360, 100}, {SectionKind::Chorus, 3360, 4920, 100}, {SectionKind::Bridge, 4920, 6960, 52}, {SectionKind::Break, 6960, 8040, 26}, {SectionKind::Chorus, 8040, 10680, 100}, {SectionKind::Outro, 10680, 11880, 40}};
// The outro is nearly a full piece: 610 of the 768 units that 32 beats of 24 make. How short an
// outro is therefore says nothing certain about the form.
constexpr SongSection kSections14[] = {{SectionKind::Chorus, 0, 768, 100}, {SectionKind::Verse, 768, 1536, 71}, {SectionKind::Verse, 1536, 2304, 71}, {SectionKind::Verse, 2304, 3072, 82}, {SectionKind::Verse, 3072, 3840, 81}, {SectionKind::Chorus, 3840, 4608, 90}, {SectionKind::Chorus, 4608, 5376, 88}, {SectionKind::Verse, 5376, 6144, 71}, {SectionKind::Chorus, 6144, 6912, 92}, {SectionKind::Verse, 6912, 7680, 84}, {SectionKind::Verse, 7680, 8448, 83}, {SectionKind::Chorus, 8448, 9216, 91}, {SectionKind::Verse, 9216, 9984, 84}, {SectionKind::Outro, 9984, 10594, 59}};
// The beat is 54 units, the longest of the forty, so sections of few beats still take many units:
// the 1080 of the intro are 20 beats and the 864 of the break only 16.
constexpr SongSection kSections15[] = {{SectionKind::Intro, 0, 1080, 38}, {SectionKind::Verse, 1080, 3024, 60}, {SectionKind::Build, 3024, 4536, 72}, {SectionKind::Chorus, 4536, 6480, 100}, {SectionKind::Break, 6480, 7344, 26}, {SectionKind::Verse, 7344, 8640, 60}, {SectionKind::Chorus, 8640, 11016, 100}, {SectionKind::Outro, 11016, 12096, 40}};
constexpr SongSection kSections16[] = {{SectionKind::Intro, 0, 1008, 38}, {SectionKind::Verse, 1008, 2880, 60}, {SectionKind::Chorus, 2880, 4608, 100}, {SectionKind::Verse, 4608, 6336, 60}, {SectionKind::Chorus, 6336, 8064, 100}, {SectionKind::Break, 8064, 8928, 26}, {SectionKind::Chorus, 8928, 10656, 100}, {SectionKind::Outro, 10656, 11664, 40}};
// This table has the most rows, 21: twenty pieces of 704 units (32 beats of 22) reach 14080, and
// the outro ends at 14244. Readers must take the count from the span and not assume the seven to
// nine rows of the named forms.
constexpr SongSection kSections17[] = {{SectionKind::Verse, 0, 704, 50}, {SectionKind::Verse, 704, 1408, 81}, {SectionKind::Break, 1408, 2112, 71}, {SectionKind::Chorus, 2112, 2816, 85}, {SectionKind::Verse, 2816, 3520, 68}, {SectionKind::Verse, 3520, 4224, 66}, {SectionKind::Chorus, 4224, 4928, 87}, {SectionKind::Verse, 4928, 5632, 73}, {SectionKind::Verse, 5632, 6336, 84}, {SectionKind::Verse, 6336, 7040, 81}, {SectionKind::Chorus, 7040, 7744, 85}, {SectionKind::Verse, 7744, 8448, 79}, {SectionKind::Chorus, 8448, 9152, 92}, {SectionKind::Chorus, 9152, 9856, 85}, {SectionKind::Verse, 9856, 10560, 66}, {SectionKind::Chorus, 10560, 11264, 100}, {SectionKind::Chorus, 11264, 11968, 90}, {SectionKind::Verse, 11968, 12672, 82}, {SectionKind::Verse, 12672, 13376, 81}, {SectionKind::Verse, 13376, 14080, 76}, {SectionKind::Outro, 14080, 14244, 14}};
constexpr SongSection kSections18[] = {{SectionKind::Verse, 0, 896, 59}, {SectionKind::Chorus, 896, 1792, 91}, {SectionKind::Chorus, 1792, 2688, 100}, {SectionKind::Break, 2688, 3584, 66}, {SectionKind::Chorus, 3584, 4480, 91}, {SectionKind::Chorus, 4480, 5376, 93}, {SectionKind::Chorus, 5376, 6272, 85}, {SectionKind::Chorus, 6272, 7168, 92}, {SectionKind::Chorus, 7168, 8064, 87}, {SectionKind::Chorus, 8064, 8960, 89}, {SectionKind::Outro, 8960, 9239, 5}};
// The two builds differ too, 2048 units and then 1920, or 64 and 60 beats of 32. Sections of the
// same kind cannot be assumed equal in length even within one table.
constexpr SongSection kSections19[] = {{SectionKind::Intro, 0, 1408, 38}, {SectionKind::Build, 1408, 3456, 72}, {SectionKind::Drop, 3456, 6144, 100}, {SectionKind::Break, 6144, 7424, 26}, {SectionKind::Build, 7424, 9344, 72}, {SectionKind::Drop, 9344, 12672, 100}, {SectionKind::Outro, 12672, 14080, 40}};
constexpr SongSection kSections20[] = {{SectionKind::Intro, 0, 1248, 38}, {SectionKind::Chorus, 1248, 2976, 100}, {SectionKind::Verse, 2976, 4704, 60}, {SectionKind::Chorus, 4704, 6432, 100}, {SectionKind::Bridge, 6432, 8160, 52}, {SectionKind::Chorus, 8160, 9888, 100}, {SectionKind::Verse, 9888, 11040, 60}, {SectionKind::Chorus, 11040, 12672, 100}, {SectionKind::Outro, 12672, 13920, 40}};
constexpr SongSection kSections21[] = {{SectionKind::Intro, 0, 1344, 38}, {SectionKind::Chorus, 1344, 3840, 100}, {SectionKind::Chorus, 3840, 5568, 100}, {SectionKind::Bridge, 5568, 7872, 52}, {SectionKind::Break, 7872, 9024, 26}, {SectionKind::Chorus, 9024, 12096, 100}, {SectionKind::Outro, 12096, 13440, 40}};
constexpr SongSection kSections22[] = {{SectionKind::Intro, 0, 1092, 38}, {SectionKind::Verse, 1092, 3108, 60}, {SectionKind::Build, 3108, 4620, 72}, {SectionKind::Chorus, 4620, 6636, 100}, {SectionKind::Break, 6636, 7644, 26}, {SectionKind::Verse, 7644, 9156, 60}, {SectionKind::Chorus, 9156, 11760, 100}, {SectionKind::Outro, 11760, 12852, 40}};
// Before the outro every piece is a chorus, since the lowest last number is 95 and so none falls
// under 85. Code that looks for a verse or a break in a plan must cope with finding neither.
constexpr SongSection kSections23[] = {{SectionKind::Chorus, 0, 1152, 98}, {SectionKind::Chorus, 1152, 2304, 97}, {SectionKind::Chorus, 2304, 3456, 96}, {SectionKind::Chorus, 3456, 4608, 97}, {SectionKind::Chorus, 4608, 5760, 98}, {SectionKind::Chorus, 5760, 6912, 95}, {SectionKind::Chorus, 6912, 8064, 100}, {SectionKind::Chorus, 8064, 9216, 98}, {SectionKind::Chorus, 9216, 10368, 97}, {SectionKind::Outro, 10368, 10640, 58}};
constexpr SongSection kSections24[] = {{SectionKind::Chorus, 0, 864, 100}, {SectionKind::Verse, 864, 1728, 79}, {SectionKind::Chorus, 1728, 2592, 94}, {SectionKind::Verse, 2592, 3456, 73}, {SectionKind::Verse, 3456, 4320, 81}, {SectionKind::Verse, 4320, 5184, 81}, {SectionKind::Chorus, 5184, 6048, 91}, {SectionKind::Verse, 6048, 6912, 84}, {SectionKind::Chorus, 6912, 7776, 96}, {SectionKind::Break, 7776, 8640, 76}, {SectionKind::Verse, 8640, 9504, 79}, {SectionKind::Chorus, 9504, 10368, 93}, {SectionKind::Verse, 10368, 11232, 79}, {SectionKind::Chorus, 11232, 12096, 96}, {SectionKind::Verse, 12096, 12960, 82}, {SectionKind::Verse, 12960, 13824, 71}, {SectionKind::Chorus, 13824, 14688, 90}, {SectionKind::Outro, 14688, 14939, 69}};
constexpr SongSection kSections25[] = {{SectionKind::Intro, 0, 1152, 38}, {SectionKind::Verse, 1152, 3264, 60}, {SectionKind::Chorus, 3264, 5376, 100}, {SectionKind::Verse, 5376, 7296, 60}, {SectionKind::Chorus, 7296, 9216, 100}, {SectionKind::Break, 9216, 10176, 26}, {SectionKind::Chorus, 10176, 12096, 100}, {SectionKind::Outro, 12096, 13248, 40}};
// Fourteen pieces of 1024 units (32 beats of 32) reach 14336, which leaves an outro of 15 units,
// under half a beat. Anything that divides a section into whole beats gets zero here.
constexpr SongSection kSections26[] = {{SectionKind::Chorus, 0, 1024, 91}, {SectionKind::Chorus, 1024, 2048, 99}, {SectionKind::Chorus, 2048, 3072, 87}, {SectionKind::Verse, 3072, 4096, 83}, {SectionKind::Chorus, 4096, 5120, 100}, {SectionKind::Verse, 5120, 6144, 80}, {SectionKind::Verse, 6144, 7168, 75}, {SectionKind::Chorus, 7168, 8192, 98}, {SectionKind::Chorus, 8192, 9216, 99}, {SectionKind::Verse, 9216, 10240, 80}, {SectionKind::Chorus, 10240, 11264, 91}, {SectionKind::Chorus, 11264, 12288, 93}, {SectionKind::Chorus, 12288, 13312, 89}, {SectionKind::Chorus, 13312, 14336, 87}, {SectionKind::Outro, 14336, 14351, 5}};
// A beat of 21 units is odd, so half a beat is no whole number of units; the level's slots of 7
// cut it in three. The boundaries land on beats all the same: 1344 is 64 x 21.
constexpr SongSection kSections27[] = {{SectionKind::Intro, 0, 1344, 38}, {SectionKind::Build, 1344, 3192, 72}, {SectionKind::Drop, 3192, 5628, 100}, {SectionKind::Break, 5628, 6888, 26}, {SectionKind::Build, 6888, 8736, 72}, {SectionKind::Drop, 8736, 11760, 100}, {SectionKind::Outro, 11760, 13104, 40}};
constexpr SongSection kSections28[] = {{SectionKind::Intro, 0, 1232, 38}, {SectionKind::Chorus, 1232, 2912, 100}, {SectionKind::Verse, 2912, 4480, 60}, {SectionKind::Chorus, 4480, 6048, 100}, {SectionKind::Bridge, 6048, 7616, 52}, {SectionKind::Chorus, 7616, 9184, 100}, {SectionKind::Verse, 9184, 10304, 60}, {SectionKind::Chorus, 10304, 11872, 100}, {SectionKind::Outro, 11872, 13104, 40}};
constexpr SongSection kSections29[] = {{SectionKind::Intro, 0, 1200, 38}, {SectionKind::Chorus, 1200, 3440, 100}, {SectionKind::Chorus, 3440, 5120, 100}, {SectionKind::Bridge, 5120, 7360, 52}, {SectionKind::Break, 7360, 8480, 26}, {SectionKind::Chorus, 8480, 11280, 100}, {SectionKind::Outro, 11280, 12480, 40}};
constexpr SongSection kSections30[] = {{SectionKind::Intro, 0, 1152, 38}, {SectionKind::Verse, 1152, 3168, 60}, {SectionKind::Build, 3168, 4608, 72}, {SectionKind::Chorus, 4608, 6480, 100}, {SectionKind::Break, 6480, 7488, 26}, {SectionKind::Verse, 7488, 8928, 60}, {SectionKind::Chorus, 8928, 11376, 100}, {SectionKind::Outro, 11376, 12528, 40}};
constexpr SongSection kSections31[] = {{SectionKind::Intro, 0, 1056, 38}, {SectionKind::Verse, 1056, 2976, 60}, {SectionKind::Chorus, 2976, 4896, 100}, {SectionKind::Verse, 4896, 6816, 60}, {SectionKind::Chorus, 6816, 8736, 100}, {SectionKind::Break, 8736, 9696, 26}, {SectionKind::Chorus, 9696, 11616, 100}, {SectionKind::Outro, 11616, 12672, 40}};
// With a beat of only 18 units the sections run to many beats: the second drop's 3024 units are
// 168 of them. Compare sections of different levels in beats, since equal unit lengths mean
// different beat counts.
constexpr SongSection kSections32[] = {{SectionKind::Intro, 0, 1296, 38}, {SectionKind::Build, 1296, 3168, 72}, {SectionKind::Drop, 3168, 5616, 100}, {SectionKind::Break, 5616, 6840, 26}, {SectionKind::Build, 6840, 8640, 72}, {SectionKind::Drop, 8640, 11664, 100}, {SectionKind::Outro, 11664, 12960, 40}};
constexpr SongSection kSections33[] = {{SectionKind::Intro, 0, 1344, 38}, {SectionKind::Chorus, 1344, 2880, 100}, {SectionKind::Verse, 2880, 4416, 60}, {SectionKind::Chorus, 4416, 5952, 100}, {SectionKind::Bridge, 5952, 7488, 52}, {SectionKind::Chorus, 7488, 9024, 100}, {SectionKind::Verse, 9024, 9984, 60}, {SectionKind::Chorus, 9984, 11520, 100}, {SectionKind::Outro, 11520, 12672, 40}};
constexpr SongSection kSections34[] = {{SectionKind::Intro, 0, 1280, 38}, {SectionKind::Chorus, 1280, 3680, 100}, {SectionKind::Chorus, 3680, 5440, 100}, {SectionKind::Bridge, 5440, 7680, 52}, {SectionKind::Break, 7680, 8800, 26}, {SectionKind::Chorus, 8800, 11680, 100}, {SectionKind::Outro, 11680, 12960, 40}};
constexpr SongSection kSections35[] = {{SectionKind::Intro, 0, 1008, 38}, {SectionKind::Verse, 1008, 2880, 60}, {SectionKind::Build, 2880, 4320, 72}, {SectionKind::Chorus, 4320, 6192, 100}, {SectionKind::Break, 6192, 7056, 26}, {SectionKind::Verse, 7056, 8496, 60}, {SectionKind::Chorus, 8496, 10800, 100}, {SectionKind::Outro, 10800, 11808, 40}};
constexpr SongSection kSections36[] = {{SectionKind::Intro, 0, 1080, 38}, {SectionKind::Verse, 1080, 3120, 60}, {SectionKind::Chorus, 3120, 5160, 100}, {SectionKind::Verse, 5160, 7200, 60}, {SectionKind::Chorus, 7200, 9120, 100}, {SectionKind::Break, 9120, 10080, 26}, {SectionKind::Chorus, 10080, 12000, 100}, {SectionKind::Outro, 12000, 13080, 40}};
constexpr SongSection kSections37[] = {{SectionKind::Intro, 0, 1152, 38}, {SectionKind::Build, 1152, 2808, 72}, {SectionKind::Drop, 2808, 5040, 100}, {SectionKind::Break, 5040, 6120, 26}, {SectionKind::Build, 6120, 7776, 72}, {SectionKind::Drop, 7776, 10584, 100}, {SectionKind::Outro, 10584, 11736, 40}};
constexpr SongSection kSections38[] = {{SectionKind::Intro, 0, 1152, 38}, {SectionKind::Chorus, 1152, 2688, 100}, {SectionKind::Verse, 2688, 4224, 60}, {SectionKind::Chorus, 4224, 5760, 100}, {SectionKind::Bridge, 5760, 7168, 52}, {SectionKind::Chorus, 7168, 8576, 100}, {SectionKind::Verse, 8576, 9600, 60}, {SectionKind::Chorus, 9600, 11008, 100}, {SectionKind::Outro, 11008, 12160, 40}};
// The last chorus, 3936 units or 164 beats of 24, is the longest section of all forty tables.
constexpr SongSection kSections39[] = {{SectionKind::Intro, 0, 1632, 38}, {SectionKind::Chorus, 1632, 4800, 100}, {SectionKind::Chorus, 4800, 7104, 100}, {SectionKind::Bridge, 7104, 10272, 52}, {SectionKind::Break, 10272, 11808, 26}, {SectionKind::Chorus, 11808, 15744, 100}, {SectionKind::Outro, 15744, 17376, 40}};
// The last end, 17680, is the largest in the forty tables, so this level bounds any total worked
// out from them. The outro is 1440 units, 72 beats of 20, four beats less than the intro.
constexpr SongSection kSections40[] = {{SectionKind::Intro, 0, 1520, 38}, {SectionKind::Verse, 1520, 4320, 60}, {SectionKind::Build, 4320, 6400, 72}, {SectionKind::Chorus, 6400, 9200, 100}, {SectionKind::Break, 9200, 10640, 26}, {SectionKind::Verse, 10640, 12720, 60}, {SectionKind::Chorus, 12720, 16240, 100}, {SectionKind::Outro, 16240, 17680, 40}};
// clang-format on

struct LevelChart {
    // Called through a pointer so that one table can serve forty separately written charts; the
    // lookup hands it out without running it.
    ChartFn fn;
    int beat_units;
    // Divides beat_units exactly in every row, giving 2, 3, 4, 6 or 8 slots to a beat: 52 / 13 = 4
    // for level 2, 54 / 9 = 6 for level 15. Change one and the other must still be its multiple.
    int slot_units;
    // A string literal, so the pointer stays good for the whole run. It names the section order,
    // or is "given" where the table follows none.
    const char* form;
    // A view that owns nothing. It stays valid because the section arrays have static storage, and
    // it carries its own length, which differs between levels.
    std::span<const SongSection> sections;
};

// The position is the level number less one, so the order of rows is the data: inserting or
// swapping a row gives levels another's chart. A row joins a chart with its own beat and sections,
// and these must move together, because the boundaries are multiples of that beat. More than 40
// rows will not compile, but fewer will, leaving a null function and zero units at the end.
const std::array<LevelChart, 40> kLevels = {{
    {Rise_Up_Tab, 38, 19, "given", kSections1},
    {Outbreaker_Tab, 52, 13, "verse-chorus", kSections2},
    {Plasma_Pulse_3_Tab, 48, 12, "build-drop", kSections3},
    {Digital_Descent_Tab, 28, 7, "given", kSections4},
    {Pumped_Up_Kicks_Tab, 24, 12, "rondo", kSections5},
    {Death_Moon_Tab, 36, 12, "ternary", kSections6},
    {Reanimation_Tab, 20, 10, "given", kSections7},
    {Nine_Circles_Tab, 22, 11, "strophic", kSections8},
    {Spagheti_On_The_Side_Tab, 20, 10, "given", kSections9},
    {I_Love_You_Tab, 22, 11, "verse-chorus", kSections10},
    {Unity_Tab, 32, 8, "build-drop", kSections11},
    {Idols_Tab, 40, 10, "rondo", kSections12},
    {Nock_Em_Tab, 30, 10, "ternary", kSections13},
    {Ultrasonic_Tab, 24, 6, "given", kSections14},
    {Panasonic_Tab, 54, 9, "strophic", kSections15},
    {Black_Blizzard_Tab, 36, 9, "verse-chorus", kSections16},
    {Zodiac_Tab, 22, 11, "given", kSections17},
    {Forzaken_Neon_Tab, 28, 7, "given", kSections18},
    {HeartBeat_Tab, 32, 8, "build-drop", kSections19},
    {Retencion_Tab, 24, 8, "rondo", kSections20},
    {Phobos_Tab, 48, 8, "ternary", kSections21},
    {Duelo_Maestro_Tab, 21, 7, "strophic", kSections22},
    {Subsonic_Tab, 36, 9, "given", kSections23},
    {Artificial_Ascent_Tab, 27, 9, "given", kSections24},
    {Falling_Up_Tab, 48, 6, "verse-chorus", kSections25},
    {Eighto_Tab, 32, 8, "given", kSections26},
    {Cincuenta_Tab, 21, 7, "build-drop", kSections27},
    {Hypersonic_Tab, 28, 7, "rondo", kSections28},
    {Blade_of_Justice_Tab, 20, 5, "ternary", kSections29},
    {Hydra_Tab, 36, 6, "strophic", kSections30},
    {Killbot_Tab, 24, 6, "verse-chorus", kSections31},
    {Aftercatabath_Tab, 18, 6, "build-drop", kSections32},
    {Nantendo_Tab, 48, 6, "rondo", kSections33},
    {Esencia_Tab, 40, 5, "ternary", kSections34},
    {Silent_Circles_Tab, 36, 6, "strophic", kSections35},
    {The_Yandere_Tab, 30, 5, "verse-chorus", kSections36},
    {Supersonic_Tab, 18, 6, "build-drop", kSections37},
    {Airborne_Robots_Tab, 32, 4, "rondo", kSections38},
    {Space_Battle_Tab, 24, 4, "ternary", kSections39},
    {Freedom_Dive_Tab, 20, 5, "strophic", kSections40},
}};

// Levels count from 1, so 0 and 41 are both refused. The 40 repeats the size of kLevels by hand
// and must change with it, as operator[] does not check its index.
bool in_range(int level) { return level >= 1 && level <= 40; }

}  // namespace

// Level 40 reads index 39, Freedom_Dive_Tab. A level outside 1 to 40 gives a null pointer, which
// the caller must test before calling through it.
ChartFn chart_function_for_level(int level) {
    return in_range(level) ? kLevels[level - 1].fn : nullptr;
}

// Zero marks a level that does not exist, as no row has a beat of zero; test for it before
// dividing by the result.
int chart_beat_units(int level) { return in_range(level) ? kLevels[level - 1].beat_units : 0; }

SongPlan song_plan_for_level(int level) {
    // An unknown level gets a value-initialised plan instead of an error, and the check must stand
    // before the lookup, where level 0 would index -1.
    if (!in_range(level)) return {};
    const LevelChart& l = kLevels[level - 1];
    // The values are matched to SongPlan by position, so the two int unit counts could be swapped
    // without the compiler noticing.
    return {l.beat_units, l.slot_units, l.form, l.sections};
}

}  // namespace zv
