/*
 * Holds the practice game's fixed puzzle table and turns each definition into a checked Crossword.
 * MakePuzzleDefs lists each puzzle's name, square grid of letters and '.' blocks, clues keyed by
 * answer text, bonus objects and a flag stored as picture_key. The Crossword constructor validates
 * a definition, numbers the start cells in reading order, collects every across and down word and
 * attaches its clue, and throws std::invalid_argument naming the puzzle at the first broken rule.
 * PuzzleDefs and Puzzles each build their vector once, in a function-local static, and Puzzles
 * constructs a Crossword for every definition in order.
 */
#include "practice/puzzles.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string_view>

#include "ui/bitmap_font.h"

namespace nimbo::practice {

namespace {

// Widest clue text that fits a clue line with its margin.
constexpr int32_t kMaxLineWidth = 188;

// A clue's third field, when false, becomes the word's in_data; each bonus is a kind and the row
// and column of a block cell, checked in the constructor.
std::vector<PuzzleDef> MakePuzzleDefs() {
  std::vector<PuzzleDef> table;
  // BUOY reads down column 7 from the top row, and the star at (0,8) sits on the '.' at the end of
  // that row, as a bonus must.
  table.push_back({"Harbour",
                   {
                       "CRAB.D.B.",
                       "...O.O.U.",
                       "...ANCHOR",
                       "MAST.K.Y.",
                       "..A......",
                       "..I.ROPE.",
                       "GULL..I..",
                       "..O...E..",
                       "HARBOUR..",
                   },
                   {
                       {"CRAB", "Sideways walker on the sand"},
                       {"ANCHOR", "Heavy hook that holds a ship"},
                       {"MAST", "Tall pole carrying the sails"},
                       {"ROPE", "Sailor's twisted line"},
                       {"GULL", "Noisy white seabird"},
                       {"HARBOUR", "Safe water where ships shelter"},
                       {"SAILOR", "Person who works on a ship"},
                       {"BOAT", "Small craft for the water"},
                       {"DOCK", "Where ships tie up to unload"},
                       {"PIER", "Walkway built out over the sea"},
                       {"BUOY", "Floating marker in a channel", false},
                   },
                   {{"star", 0, 8}},
                   true});
  table.push_back({"Orchard",
                   {
                       ".BASKET",
                       ".E....R",
                       "LEAF..E",
                       "..P...E",
                       "..PLUM.",
                       "..L....",
                       "SEED...",
                   },
                   {
                       {"BASKET", "Woven holder for picked fruit"},
                       {"LEAF", "Green part that falls in autumn"},
                       {"PLUM", "Purple fruit with a stone"},
                       {"SEED", "Tiny start of a new tree"},
                       {"BEE", "Buzzing visitor to blossom"},
                       {"APPLE", "Crunchy fruit, red or green"},
                       {"TREE", "It grows in rows in an orchard"},
                   },
                   {},
                   false});
  table.push_back({"Kitchen",
                   {
                       "WHISK.K.F..",
                       "...P..E.O..",
                       "..TOASTER..",
                       "...O..T.K..",
                       ".PAN..L....",
                       "....BREAD..",
                       "CUP.O..P..S",
                       "..L.W..R..I",
                       ".LADLE.OVEN",
                       "..T....N..K",
                       "..E........",
                   },
                   {
                       {"WHISK", "Wire tool for beating eggs"},
                       {"TOASTER", "It browns your morning slices"},
                       {"PAN", "Flat pot for frying"},
                       {"BREAD", "Baked loaf from flour and yeast"},
                       {"CUP", "Small drink holder with a handle"},
                       {"LADLE", "Deep spoon for serving soup"},
                       {"OVEN", "Hot box where cakes are baked"},
                       {"SPOON", "Stir the tea with this"},
                       {"KETTLE", "It whistles when water boils"},
                       {"FORK", "Pronged eating tool"},
                       {"PLATE", "Flat dish for dinner"},
                       {"BOWL", "Round dish for cereal"},
                       {"APRON", "Cloth worn to keep clothes clean"},
                       {"SINK", "Basin for washing dishes", false},
                   },
                   {{"tiki", 0, 10}, {"multipleobj", 10, 0}, {"multipleobj", 10, 10}},
                   true});
  table.push_back({"Weather",
                   {
                       "......S..",
                       ".F....N..",
                       ".R..STORM",
                       "FOG.U.W..",
                       ".S..N....",
                       ".THUNDER.",
                       "..A.Y..A.",
                       "..I....I.",
                       "..L..WIND",
                   },
                   {
                       {"STORM", "Wild spell of wind and rain"},
                       {"FOG", "Thick grey mist at sea"},
                       {"THUNDER", "Rumble that follows lightning"},
                       {"WIND", "Moving air that turns a vane"},
                       {"FROST", "White crust on a cold morning"},
                       {"HAIL", "Icy pellets from the sky", false},
                       {"SUNNY", "Bright and cloudless"},
                       {"SNOW", "Soft flakes that build a man"},
                       {"RAIN", "Drops that fill the puddles"},
                   },
                   {{"star", 0, 0}},
                   true});
  table.push_back({"Garden",
                   {
                       "......T",
                       "....H.U",
                       "R..SOIL",
                       "O.R.S.I",
                       "SPADE.P",
                       "E.K....",
                       ".WEED..",
                   },
                   {
                       {"SOIL", "Brown earth for planting"},
                       {"SPADE", "Digging tool with a blade"},
                       {"WEED", "Unwanted plant in the bed"},
                       {"ROSE", "Thorny flower of love"},
                       {"RAKE", "Tool for gathering leaves"},
                       {"HOSE", "Long pipe for watering"},
                       {"TULIP", "Spring bloom from a bulb"},
                   },
                   {},
                   false});
  table.push_back({"Space",
                   {
                       "COSMOS....R",
                       "O..O......O",
                       "M..O...P..C",
                       "E..NEBULA.K",
                       "T.G....A..E",
                       "..ASTRONAUT",
                       "..L....E...",
                       "STAR.METEOR",
                       "U.X..A.....",
                       "N.Y.ORBIT..",
                       ".....S.....",
                   },
                   {
                       {"COSMOS", "The whole universe"},
                       {"NEBULA", "Glowing cloud of gas and dust"},
                       {"ASTRONAUT", "Space traveller in a suit"},
                       {"STAR", "Twinkler in the night sky"},
                       {"METEOR", "Shooting streak across the sky"},
                       {"ORBIT", "Path of a moon round a planet"},
                       {"COMET", "Icy visitor with a bright tail"},
                       {"MOON", "It lights the night sky"},
                       {"GALAXY", "Milky Way, for one"},
                       {"PLANET", "Earth or Jupiter"},
                       {"ROCKET", "It blasts off from the pad"},
                       {"SUN", "Our nearest star"},
                       {"MARS", "The red planet", false},
                   },
                   {{"star", 10, 0}, {"multipleobj", 1, 5}, {"multipleobj", 8, 8}},
                   false});
  table.push_back({"Music",
                   {
                       "......B.F",
                       "..P...A.L",
                       ".VIOLIN.U",
                       "..A...J.T",
                       "..N..NOTE",
                       "CHOIR..U.",
                       ".A...SONG",
                       "DRUM...E.",
                       ".P.......",
                   },
                   {
                       {"VIOLIN", "Fiddle played with a bow"},
                       {"NOTE", "Single sound on a stave"},
                       {"CHOIR", "Group of singers in a church"},
                       {"SONG", "Tune with words"},
                       {"DRUM", "Beat it with sticks"},
                       {"PIANO", "Keys in black and white"},
                       {"BANJO", "Twangy strings with a round body"},
                       {"FLUTE", "Silver pipe played sideways"},
                       {"HARP", "Angel's plucked instrument"},
                       {"TUNE", "A melody you can hum"},
                   },
                   {},
                   true});
  // The smallest grid: ELM runs down column 1 and OWL down column 2, crossing FERN, MOSS and LOG.
  table.push_back({"Forest",
                   {
                       "FERN.",
                       ".L...",
                       ".MOSS",
                       "..W..",
                       "..LOG",
                   },
                   {
                       {"FERN", "Feathery green plant of the shade"},
                       {"MOSS", "Soft green carpet on a stone"},
                       {"LOG", "Fallen trunk on the path"},
                       {"ELM", "Tall tree with rough leaves"},
                       {"OWL", "Night bird that hoots"},
                   },
                   {},
                   false});
  table.push_back({"Farmyard",
                   {
                       "...HAY.",
                       ".F.E...",
                       "BARN...",
                       ".R..G..",
                       ".M.COW.",
                       ".E..A..",
                       "TRACTOR",
                   },
                   {
                       {"HAY", "Dried grass for the horses"},
                       {"BARN", "Big shed for animals and hay"},
                       {"COW", "She gives us milk"},
                       {"TRACTOR", "Farm machine that pulls a plough"},
                       {"FARMER", "Person who runs the fields"},
                       {"HEN", "Bird that lays eggs"},
                       {"GOAT", "Bearded animal that eats anything"},
                   },
                   {{"tiki", 0, 0}},
                   true});
  return table;
}

// Prefixes the puzzle name so that a failure in the shared table says which definition is wrong.
void Require(bool condition, const std::string& puzzle, const std::string& what) {
  if (!condition) throw std::invalid_argument("puzzle " + puzzle + ": " + what);
}

}  // namespace

// A function-local static: built on the first call and shared by every later call.
const std::vector<PuzzleDef>& PuzzleDefs() {
  static const std::vector<PuzzleDef> table = MakePuzzleDefs();
  return table;
}

Crossword::Crossword(const PuzzleDef& desc)
    : name_(desc.name), bonuses_(desc.bonuses), picture_key_(desc.picture_key) {
  // The row count fixes the side, and each row must match it, so grids are square and at least 3 x
  // 3.
  size_ = static_cast<int>(desc.rows.size());
  Require(size_ >= 3, name_, "grid too small");
  for (const char* row : desc.rows) {
    rows_.emplace_back(row);
    Require(static_cast<int>(rows_.back().size()) == size_, name_, "grid is not square");
    // Only '.' blocks and uppercase letters are allowed, the same set that IsBlock and LetterCount
    // rely on.
    for (char c : rows_.back()) Require(c == '.' || (c >= 'A' && c <= 'Z'), name_, "bad grid character");
  }
  // Numbers are kept row-major, with 0 meaning an unnumbered cell.
  numbers_.assign(static_cast<size_t>(size_ * size_), 0);
  // A word starts at a letter whose cell before it is a block or off the grid and whose next cell
  // is a letter, so a lone letter between blocks starts nothing; in Harbour, (0,0) starts an
  // across word but not a down word, because the cell below it is '.'.
  auto starts = [this](int r, int c, Direction d) {
    if (IsBlock(r, c)) return false;
    const int pr = d == Direction::kAcross ? r : r - 1;
    const int pc = d == Direction::kAcross ? c - 1 : c;
    const int nr = d == Direction::kAcross ? r : r + 1;
    const int nc = d == Direction::kAcross ? c + 1 : c;
    return IsBlock(pr, pc) && !IsBlock(nr, nc);
  };
  std::set<std::string> used;
  std::vector<Word> down_words;
  int next_number = 1;
  for (int r = 0; r < size_; ++r) {
    for (int c = 0; c < size_; ++c) {
      const bool across = starts(r, c, Direction::kAcross);
      const bool down = starts(r, c, Direction::kDown);
      if (!across && !down) continue;
      // A cell that starts both an across and a down word gets one shared number; in Harbour, CRAB
      // is 1 across, BOAT 2 down, DOCK 3 down, BUOY 4 down and ANCHOR 5 across.
      const int number = next_number++;
      numbers_[static_cast<size_t>(r * size_ + c)] = number;
      for (Direction d : {Direction::kAcross, Direction::kDown}) {
        if (d == Direction::kAcross ? !across : !down) continue;
        Word w;
        w.direction = d;
        w.number = number;
        w.row = r;
        w.col = c;
        // Because IsBlock treats cells off the grid as blocks, the walk stops at the grid edge
        // without its own bounds check.
        while (!IsBlock(w.RowAt(w.length), w.ColAt(w.length))) {
          w.answer += rows_[w.RowAt(w.length)][w.ColAt(w.length)];
          ++w.length;
        }
        // Clues are found by answer text, taking the first match, so each answer may appear in the
        // grid only once.
        const auto clue = std::find_if(desc.clues.begin(), desc.clues.end(),
                                       [&](const ClueDef& s) { return w.answer == s.answer; });
        Require(clue != desc.clues.end(), name_, "no clue for " + w.answer);
        Require(used.insert(w.answer).second, name_, "answer used twice: " + w.answer);
        w.clue = clue->text;
        w.in_data = clue->in_data;
        // The numbered clue line must fit the clue panel at the font's default scale.
        Require(ui::TextWidth(w.Line()) <= kMaxLineWidth, name_, "clue too wide: " + w.clue);
        (d == Direction::kAcross ? words_ : down_words).push_back(w);
      }
    }
  }
  // Every answer in used was matched to a clue, so equal sizes mean no clue is left over; a clue
  // list that repeats an answer fails here too.
  Require(used.size() == desc.clues.size(), name_, "a clue has no word in the grid");
  // words_ ends up as all the across words in reading order followed by all the down words, and
  // across_ and down_ index into it, with the down indices starting at the across count.
  for (size_t i = 0; i < words_.size(); ++i) across_.push_back(static_cast<int>(i));
  for (const Word& w : down_words) {
    down_.push_back(static_cast<int>(words_.size()));
    words_.push_back(w);
  }
  for (const Bonus& b : bonuses_) {
    // A bonus must sit on a block cell inside the grid, and its kind must be one of the three
    // names below.
    Require(b.row >= 0 && b.row < size_ && b.col >= 0 && b.col < size_ && IsBlock(b.row, b.col), name_,
            "bonus object off the blocks");
    const std::string_view kind = b.kind;
    Require(kind == "star" || kind == "tiki" || kind == "multipleobj", name_, "unknown bonus kind");
  }
}

bool Crossword::IsBlock(int row, int col) const {
  // Treating out-of-range cells as blocks lets start detection and word walking probe one cell
  // past the edge.
  if (row < 0 || col < 0 || row >= size_ || col >= size_) return true;
  return rows_[row][col] == '.';
}

int Crossword::NumberAt(int row, int col) const {
  // Returns 0 both off the grid and for letters that start no word.
  if (row < 0 || col < 0 || row >= size_ || col >= size_) return 0;
  return numbers_[static_cast<size_t>(row * size_ + col)];
}

int Crossword::WordAt(int row, int col, Direction direction) const {
  // A linear search over words_ that returns an index into it; it returns -1 for a block, or for a
  // letter that belongs to no word in the asked direction, such as one with blocks above and below
  // it when asked for down.
  if (IsBlock(row, col)) return -1;
  for (size_t i = 0; i < words_.size(); ++i) {
    const Word& w = words_[i];
    if (w.direction != direction) continue;
    for (int k = 0; k < w.length; ++k) {
      if (w.RowAt(k) == row && w.ColAt(k) == col) return static_cast<int>(i);
    }
  }
  return -1;
}

int Crossword::LetterCount() const {
  int count = 0;
  // Counts every non-block cell, so a letter shared by an across and a down word counts once.
  for (const std::string& row : rows_)
    count += static_cast<int>(std::count_if(row.begin(), row.end(), [](char c) { return c != '.'; }));
  return count;
}

const std::vector<Crossword>& Puzzles() {
  // Built on the first call; a definition that fails validation throws out of this call, and the
  // table stays unbuilt.
  static const std::vector<Crossword> puzzles = [] {
    std::vector<Crossword> out;
    for (const PuzzleDef& desc : PuzzleDefs()) out.emplace_back(desc);
    return out;
  }();
  return puzzles;
}

}  // namespace nimbo::practice
