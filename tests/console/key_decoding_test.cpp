/*
 * Checks the decoder that turns terminal byte sequences into the program's key codes: several
 * sequences for one key, modifier suffixes, Alt as a leading ESC, UTF-8 characters, incomplete
 * input held back until more bytes come or input ends, and several keys in one read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/key_decoder.h"
#include "platform/console/keys.h"

using namespace bjadi;
using console::decodeKey;
using console::decodeKeys;

struct KeyCase {
  std::string bytes;
  int code;
};

TEST(KeyDecoding, SequencesGiveTheClassicCodes) {
  // ESC [ A and ESC O A both give UP; modifier 5 gives Ctrl and 3 gives Alt, while modifier 2 on
  // an arrow is dropped and leaves plain UP; ESC before a letter is Alt in either case.
  const KeyCase cases[] = {
      {"\r", key::ENTER},           {"\x1b", key::ESC},            {"\x7f", key::BS},
      {"\b", key::BS},              {"\t", key::TAB},              {"\x1b[Z", key::SH_TAB},
      {"\x1b[A", key::UP},          {"\x1bOA", key::UP},           {"\x1b[B", key::DOWN},
      {"\x1b[D", key::LEFT},        {"\x1b[C", key::RIGHT},        {"\x1b[H", key::HOME},
      {"\x1b[1~", key::HOME},       {"\x1bOH", key::HOME},         {"\x1b[F", key::END},
      {"\x1b[4~", key::END},        {"\x1b[5~", key::PGUP},        {"\x1b[6~", key::PGDN},
      {"\x1b[2~", key::INS},        {"\x1b[3~", key::DEL},         {"\x1bOP", key::F1},
      {"\x1b[11~", key::F1},        {"\x1b[[A", key::F1},          {"\x1bOQ", key::F2},
      {"\x1b[15~", key::F5},        {"\x1b[[E", key::F5},          {"\x1b[20~", key::F9},
      {"\x1b[21~", key::F10},       {"\x1b[23~", key::F11},        {"\x1b[24~", key::F12},
      {"\x1b[1;5D", key::CTRL_LEFT}, {"\x1b[1;5C", key::CTRL_RIGHT}, {"\x1b[5;5~", key::CTRL_PGUP},
      {"\x1b[6;5~", key::CTRL_PGDN}, {"\x1b[1;5H", key::CTRL_HOME}, {"\x1b[1;5F", key::CTRL_END},
      {"\x1b[1;5A", key::CTRL_UP},  {"\x1b[1;3B", key::ALT_DOWN},  {"\x1b[1;2A", key::UP},
      {"\x1b[21;5~", key::CTRL_F1 - 9}, {"\x1b[1;2P", key::SH_F1}, {"\x1bi", key::ALT_I},
      {"\x1bI", key::ALT_I},        {"\x1bl", key::ALT_L},         {"\x1bm", key::ALT_M},
      {"\x1bq", key::ALT_Q},        {"\x1b" "1", key::ALT_1},      {"\x1b" "0", key::ALT_0},
      {"\n", key::CTRL_ENTER},      {"\x1b\r", key::CTRL_ENTER},   {"\x1b[27;5;13~", key::CTRL_ENTER},
      {"\x1b[13;5u", key::CTRL_ENTER}, {"\x1b=", key::CTRL_PLUS},  {"\x1b+", key::CTRL_PLUS},
      {"\x1b-", key::CTRL_MINUS},   {"\x1bO5k", key::CTRL_PLUS},   {"\x1b[1;5m", key::CTRL_MINUS},
      {"\x1bOk", '+'},              {"\x1bOm", '-'},               {"\x1bOM", key::ENTER},
      {"\x17", key::ctrl('w')},     {"\x19", 25},                  {"a", 'a'},
      {"\xc3\xa9", 130},            {"+", '+'},                    {"&", '&'},
  };
  for (const auto& c : cases) {
    std::vector<int> got = decodeKeys(c.bytes);
    // Each byte string must decode to exactly one key, so a sequence that splits into several keys
    // fails here.
    ASSERT_EQ(got.size(), 1u) << "bytes " << testing::PrintToString(c.bytes);
    EXPECT_EQ(got[0], c.code) << "bytes " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoding, AltSwitchKeysMatchTheMenuCharacters) {
  EXPECT_EQ(key::ALT_I % 256, 23);
  EXPECT_EQ(key::ALT_L % 256, 38);
  EXPECT_EQ(key::ALT_M % 256, 50);
  EXPECT_EQ(key::alt('q'), 272);
  EXPECT_EQ(key::alt('M'), 306);
  // alt() gives 0 for a digit, although the decoder still yields ALT_1 for ESC followed by 1.
  EXPECT_EQ(key::alt('1'), 0);
}

TEST(KeyDecoding, IncompleteSequencesWaitForMoreBytes) {
  // With the final flag false, a prefix that could still grow consumes nothing, so the caller
  // keeps the bytes and reads more.
  EXPECT_EQ(decodeKey("\x1b", false).used, 0u);
  EXPECT_EQ(decodeKey("\x1b[", false).used, 0u);
  EXPECT_EQ(decodeKey("\x1b[1;5", false).used, 0u);
  // An unfinished two-byte UTF-8 character waits in the same way.
  EXPECT_EQ(decodeKey("\xc3", false).used, 0u);
  // Once no more bytes will come, a lone ESC is taken as the Esc key.
  auto lone = decodeKey("\x1b", true);
  EXPECT_EQ(lone.used, 1u);
  EXPECT_EQ(lone.code, key::ESC);
}

TEST(KeyDecoding, SeveralKeysInOneRead) {
  EXPECT_EQ(decodeKeys("ab\x1b[B\r"), (std::vector<int>{'a', 'b', key::DOWN, key::ENTER}));
  // ESC directly followed by ESC is not an Alt key: each one is an Esc of its own.
  EXPECT_EQ(decodeKeys("\x1b\x1b"), (std::vector<int>{key::ESC, key::ESC}));
  // Unknown sequences and mouse reports give no key and do not eat what follows.
  EXPECT_EQ(decodeKeys("\x1b[99~x"), (std::vector<int>{'x'}));
  EXPECT_EQ(decodeKeys("\x1b[<0;3;4Mx"), (std::vector<int>{'x'}));
}
