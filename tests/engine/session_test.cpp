// The session state that lives only inside the engine, handed to the host and taken
// back: a later session shows the same top line and finds the markers and prompts as they
// were; what does not fit the text is left alone.
#include <gtest/gtest.h>

#include "tests/engine/core_test_support.h"

namespace engine_test {
namespace {

using engine::EditorGetSession;
using engine::EditorSession;
using engine::EditorSetSession;

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r\n";
  return text;
}

TEST(EngineSession, ALaterSessionTakesItBack) {
  EngineHost first;
  first.Load(Lines(40));
  first.Keys("^K 1 Ctrl-PgDn Up Up ^K 3 ^Q F");
  first.Type("line 2\rB\r");
  first.Run();
  const EditorSession left = EditorGetSession(first.record);
  EXPECT_EQ(left.Find, "line 2");
  EXPECT_EQ(left.Options, "B");
  EXPECT_NE(left.TopLine, 0);
  EXPECT_NE(left.Markers[3], 0);

  EngineHost second;
  second.Load(Lines(40));
  EditorSetSession(second.record, left);
  second.record.CursorOffset = first.record.CursorOffset;
  second.Run();
  EXPECT_EQ(second.WindowText(), first.WindowText());
  const EditorSession taken = EditorGetSession(second.record);
  EXPECT_EQ(taken.TopLine, left.TopLine);
  EXPECT_EQ(taken.Markers, left.Markers);
  second.Run("^Q 3");
  EXPECT_EQ(second.CursorOffset(), left.Markers[3]);
  second.Run("^L");  // Find next: backwards, as the options said
  EXPECT_EQ(second.Text().substr(second.CursorOffset(), 6), "line 2");
}

TEST(EngineSession, WhatDoesNotFitTheTextIsLeftAlone) {
  EngineHost host;
  host.Load("ab\r\ncd\r\n");
  EditorSession session;
  session.TopLine = 2;                 // inside the first line
  session.Markers = {4, 8, 9, 60000};  // a line start, the end, past it twice
  session.Find = std::string(40, 'f');
  session.Replace = std::string(31, 'r');
  session.Options = "GUNBWLS1234";
  EditorSetSession(host.record, session);
  const EditorSession taken = EditorGetSession(host.record);
  EXPECT_EQ(taken.TopLine, 0);
  EXPECT_EQ(taken.Markers, (std::array<uint16_t, 4>{4, 8, 0, 0}));
  EXPECT_EQ(taken.Find, std::string(30, 'f'));
  EXPECT_EQ(taken.Replace, std::string(30, 'r'));
  EXPECT_EQ(taken.Options, "GUNBWLS123");
}

}  // namespace
}  // namespace engine_test
