#pragma once
// Kills a writer at a chosen step of its writes instead of at a moment: the
// same kill on any machine, however loaded.
//
// A writer runs in a child process and repeats one round of writes (a save,
// a rewrite, a copy) until it is killed. Its steps are the operations that put
// something on disk: every write, sync, truncation and removal SQLite makes
// for a table file or its journals, the steps of an atomic replacement
// (platform::SetAtomicWriteStepHook) and of a table file put in place
// (platform::SetTableReplaceStepHook). A step's kind is one letter: w write,
// s sync, t truncate, d removal, a an atomic-replacement step, p a table file
// put in place.
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

// A round of writes, repeated until the child is killed; it calls
// `roundDone` after each whole round.
using RoundOfWrites = std::function<void(const std::function<void()>& roundDone)>;

// The kinds of the steps of each of the first `rounds` rounds of `work`, run
// in a child that ends after them (empty, with a test failure, when it ended
// otherwise).
std::vector<std::string> StepsOfRounds(int rounds, const RoundOfWrites& work);

// Runs `work` in a child killed (SIGKILL) at step `step` (from 1) of its round
// `round` (from 1): just before a write, sync, truncation or removal, just
// after a replacement step (those are told once done). A round with fewer
// steps is killed at its end, before it is counted as done. Returns how many
// rounds the child completed; -1, with a test failure, when it ended any other
// way.
int KillAtStep(int round, int step, const RoundOfWrites& work);

// The steps of a round of kinds `kinds` worth a kill, as step numbers (from
// 1): every step that is not a plain write, the write before it, the last step
// and, evenly spread, further writes, `most` in all at the most (never fewer
// than the steps that are not plain writes).
std::vector<int> StepsWorthAKill(const std::string& kinds, std::size_t most);

// "step 7 (s) of 12": a kill's place, for a failure's trace.
std::string StepTrace(const std::string& kinds, int step);

}  // namespace testsupport
