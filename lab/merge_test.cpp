/*
 * Checks which parts MergeLabParts takes and the very words with which it turns others away. Parts
 * come from running real slices and writing them with LabJson; most tests then edit that JSON,
 * hand it back and compare what Refusal returns. Unedited parts are asserted to be accepted first,
 * so that a later refusal can be put down to the edit. Other cases cover oversized texts, streams
 * with a word size or a text range, and missing slices.
 */
#include "lab/merge.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "lab/generators.h"
#include "lab/lab_errors.h"
#include "lab/lab_output.h"
#include "lab/lab_testing.h"
#include "lab/streams.h"

namespace {

using nlohmann::json;

// Slice `index` of `count` of a run of two generators, as the runner writes it.
TLabPart Part(uint32_t index, uint32_t count, uint32_t trials = 4) {
  // With the default of 4 trials, each of two slices holds 2, which is where "(2)" and "from 2 to
  // 2" in the expected messages come from.
  TLabParams params = Params(TLabView::Bins, 10, trials, 500);
  params.slice = TLabSlice{index, count};
  const auto a = OpenGenerator("mt19937", 1);
  const auto b = OpenGenerator("lcg64", 7);
  const TLabRun run = RunLab(params, {a.get(), b.get()});
  return {"part" + std::to_string(index) + ".json", LabJson(run)};
}

// Turns the outcome into text that can be compared: the message of a TLabArgumentError, or
// "accepted". An exception of another type is not caught and fails the test.
std::string Refusal(const std::vector<TLabPart>& parts) {
  try {
    MergeLabParts(parts);
  } catch (const TLabArgumentError& error) {
    return error.what();
  }
  return "accepted";
}

TEST(MergeLabParts, EveryFieldOfAPartIsCheckedAndTheFirstBadOneNamed) {
  const TLabPart first = Part(1, 2), second = Part(2, 2);
  ASSERT_EQ(Refusal({first, second}), "accepted");
  // Several values are chosen to look right after a careless conversion: 4294967306 is 2^32 + 10
  // and 10.7 cut to an integer is 10, both the true bins, while 4294967300 is 2^32 + 4, the true
  // trials.
  const std::string bins = "part1.json: \"bins\" must be an integer from 2 to 65536";
  // A good source, copied so that the list of three is wrong in its length and not in what its
  // entries hold.
  const json source = json::parse(first.json)["sources"][0];
  // field is a JSON pointer from the root of the part, and value replaces what it points to. The
  // seed 18446744073709551616 is 2^64, one more than uint64_t holds, so it is written as JSON text
  // and parsed.
  const struct {
    const char* field;
    json value;
    std::string message;
  } cases[] = {
      {"/bins", json::parse("1e300"), bins},
      {"/bins", -1, bins},
      {"/bins", true, bins},
      {"/bins", 10.7, bins},
      {"/bins", 4294967306u, bins},
      {"/trials", 4294967300u, "part1.json: \"trials\" must be an integer from 1 to 1000000"},
      {"/samples", -1, "part1.json: \"samples\" must be an integer from 1 to 4294967295"},
      {"/sources/0/seed", json::parse("18446744073709551616"),
       "part1.json: \"sources[0].seed\" must be an integer from 1 to 4294967295"},
      {"/sources/1/seed", -1,
       "part1.json: \"sources[1].seed\" must be an integer from 0 to 18446744073709551615"},
      {"/sources/1/seed", 8, "part1.json: \"sources[1].seed\" must be the seed of lcg64@7"},
      {"/sources/0/name", "data.bin",
       "part1.json: \"sources[0].seed\" must be null: data.bin is not a generator NAME@SEED"},
      {"/level_exact", "-1",
       "part1.json: \"level_exact\" must be the exact text of a number between 0 and 0.5"},
      {"/level_exact", "0.9",
       "part1.json: \"level_exact\" must be the exact text of a number between 0 and 0.5"},
      {"/level_exact", "nan",
       "part1.json: \"level_exact\" must be the exact text of a number between 0 and 0.5"},
      {"/cells", 0, "part1.json: \"cells\" is not what the part's own fields and trials give"},
      {"/sources", json::array(), "part1.json: \"sources\" must list one or two sources"},
      {"/sources", json::array({source, source, source}),
       "part1.json: \"sources\" must list one or two sources"},
      {"/sources/0/exact/p_value/1", "nan",
       "part1.json: \"sources[0].exact.p_value[1]\" must be the exact text of a number from 0 "
       "to 1"},
      {"/sources/0/exact/p_value/0", "0x1p+1",
       "part1.json: \"sources[0].exact.p_value[0]\" must be the exact text of a number from 0 "
       "to 1"},
      {"/sources/1/exact/chi_square/0", "-0x1p+1",
       "part1.json: \"sources[1].exact.chi_square[0]\" must be the exact text of a number from "
       "0, finite"},
      {"/sources/0/exact/chi_square", json::array({"0x1p+1"}),
       "part1.json: \"sources[0].exact.chi_square\" must list one number per trial of the slice "
       "(2)"},
      {"/sources/0/mean_p_value", 0.5,
       "part1.json: \"sources[0].mean_p_value\" is not what the part's own fields and trials "
       "give"},
      {"/sources/1/p_value/0", 0.5,
       "part1.json: \"sources[1].p_value[0]\" is not what the part's own fields and trials give"},
      {"/sources/1/verdict", "fail",
       "part1.json: \"sources[1].verdict\" is not what the part's own fields and trials give"},
      {"/extra", 1, "part1.json: \"extra\" is not a field of a part"},
      {"/slice/trials", 3, "part1.json: \"slice.trials\" must be an integer from 2 to 2"},
      {"/slice/count", 4294967295u, "part1.json: \"slice.count\" must be an integer from 1 to 4"},
      {"/slice/index", 3, "part1.json: \"slice.index\" must be an integer from 1 to 2"},
      {"/slice/first_trial", 2,
       "part1.json: \"slice.first_trial\" is not what the part's own fields and trials give"},
      {"/sources/0/word_bits", 32, "part1.json: \"sources[0].word_bits\" is not a field of a part"},
      {"/format_version", 2, "part1.json: \"format_version\" must be an integer from 1 to 1"},
      {"/view", "quads", "part1.json: \"view\" must be bins, pairs, triples, bytes or null with a test"},
  };
  for (const auto& c : cases) {
    // Each case starts from a fresh copy, so edits do not pile up.
    json edited = json::parse(first.json);
    // Indexing by pointer creates a key that is absent, which is how "/extra" gets into the part.
    edited[json::json_pointer(c.field)] = c.value;
    EXPECT_EQ(Refusal({{first.name, edited.dump()}, second}), c.message) << c.field;
  }
  // Leaving a field out cannot be written as a replacement value, so it stands apart from the
  // table.
  json without = json::parse(first.json);
  without["sources"][0].erase("ks");
  EXPECT_EQ(Refusal({{first.name, without.dump()}, second}),
            "part1.json has no \"sources[0].ks\": not a part of a sliced run (rngchisq-cli test "
            "... --slice K/M --format json)");
}

TEST(MergeLabParts, ADuplicatedKeyAPaddedPartAndANameWithControlCharactersAreRefused) {
  const TLabPart first = Part(1, 2), second = Part(2, 2);
  // Dropping the opening brace with substr(1) lets a second "bins" go in front of the original.
  // This is done on the text because a json object holds one value per key.
  EXPECT_EQ(Refusal({{first.name, "{\"bins\":11," + first.json.substr(1)}, second}),
            "part1.json: \"bins\" is given twice");
  // Trailing blanks leave the JSON valid, so only the size is wrong. The limit is for 2 trials, 2
  // sources and 10 cells, as in this part, and a padding of that length on top of the text is sure
  // to pass it.
  const std::string padded = first.json + std::string(LabPartBytesMax(2, 2, 10), ' ');
  EXPECT_EQ(Refusal({{first.name, padded}, second}),
            "part1.json is larger than a part of its trials can be (at most " +
                std::to_string(LabPartBytesMax(2, 2, 10)) + " bytes)");
  // The length 8 is given because the name holds a zero byte, at which a plain C string would end;
  // the message must show it as \x00.
  EXPECT_EQ(Refusal({{std::string("a\0b.json", 8), "{"}}), "a\\x00b.json is not JSON: not a "
                                                              "part of a sliced run");
}

TEST(MergeLabParts, StreamsCarryTheirWordSizeOrTextRangeWhichMustAgree) {
  std::string lines;
  // i * 7 % 6 equals i % 6, so the lines run 1 to 6 over and over. The run needs 4 * 500 = 2000
  // values of each source; there are 4000 lines here and 4000 words of 16 bits in the 8000 bytes
  // below.
  for (int i = 0; i < 4000; ++i) lines += std::to_string(1 + i * 7 % 6) + "\n";
  const TTempFile text("dice.txt", lines);
  const TTempFile words("words.bin", FixedBytes(8000, 3));
  std::vector<TLabPart> parts;
  for (uint32_t k = 1; k <= 2; ++k) {
    TLabParams params = Params(TLabView::Bins, 6, 4, 500);
    params.slice = TLabSlice{k, 2};
    // Both streams are opened anew for each slice, as they would be on separate machines.
    const auto a = OpenTextStream(text.Path(), 1, 6);
    const auto b = OpenBinaryStream(words.Path(), 16);
    parts.push_back({"part" + std::to_string(k) + ".json", LabJson(RunLab(params, {a.get(), b.get()}))});
  }
  const json part = json::parse(parts[0].json);
  EXPECT_EQ(part["sources"][0]["text_range"], json::parse(R"({"lo": 1, "hi": 6})"));
  EXPECT_EQ(part["sources"][1]["word_bits"], 16);
  ASSERT_EQ(Refusal(parts), "accepted");
  // Setting lo to 6 makes it equal to hi. In the last case 32 is a size that a part may have, so
  // it can be refused only by comparison with the other part, which still says 16.
  const struct {
    const char* field;
    json value;
    std::string message;
  } cases[] = {
      {"/sources/0/text_range/lo", 6,
       "part1.json: \"sources[0].text_range\" must hold two integers of 64 bits, lo < hi"},
      {"/sources/1/word_bits", 12, "part1.json: \"sources[1].word_bits\" must be 8, 16, 32 or 64"},
      {"/sources/1/word_bits", 32,
       "part2.json and part1.json are parts of different runs: their sources differ (" +
           text.Path() + " as text 1..6, " + words.Path() + " as 16-bit words, " + text.Path() +
           " as text 1..6, " + words.Path() + " as 32-bit words)"},
  };
  for (const auto& c : cases) {
    json edited = part;
    edited[json::json_pointer(c.field)] = c.value;
    EXPECT_EQ(Refusal({{"part1.json", edited.dump()}, parts[1]}).substr(0, c.message.size()),
              c.message)
        << c.field;
  }
}

TEST(MergeLabParts, MissingSlicesOfAVastRunAreNamedInAShortMessage) {
  // One trial per slice, and one slice given: 999999 are missing, of which five are listed,
  // leaving 999994.
  EXPECT_EQ(Refusal({Part(1, 1000000, 1000000)}),
            "slices 2, 3, 4, 5, 6 and 999994 more of 1000000 missing");
  EXPECT_EQ(Refusal({Part(2, 3)}), "slices 1, 3 of 3 missing");
  EXPECT_EQ(Refusal({Part(1, 2)}), "slice 2 of 2 missing");
}

}  // namespace
