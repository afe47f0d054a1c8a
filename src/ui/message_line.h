// What the message line knows beyond showing a message: how a text too wide
// for the row is shortened, the key that closed a refusal, and the moment
// a field filled up by typing.
#pragma once

#include <string>
#include <string_view>

namespace bjadi::ui {

// A message as row 24 shows it: trimmed, and at most `width` columns; a
// longer one gives up the middle of its longest word (a path, say) for
// "...", so that its start and its end both show.
std::string fitToRow(std::string_view text, int width);

// The printable key (other than a blank) that closed the last message line,
// once, or 0: a field whose check refused takes it as the first key of the
// corrected text. A key read as an answer (upperKey, ASKYT) is not kept.
int takeClosingKey();

// Called by the field editor when typing filled a field and so left it.
// The first Enter a person types in the moment after that was typed before
// any message it brings could be seen (out of habit): that message drops it.
void noteFieldFilled();
// Called by the field editor for every key it reads: a key typed after the
// field filled up (the Enter of the next field, say) ends that moment, so a
// message that comes later takes its first key as typed.
void noteKeyTyped();

}  // namespace bjadi::ui
