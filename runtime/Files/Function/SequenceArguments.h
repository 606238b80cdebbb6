// The argument forms of the sequence, track and curve built-ins.
#pragma once

class CAnimCurve;
class CSequence;
class CSequenceBaseTrack;
struct RValue;

// A sequence struct itself, a name (the first sequence named exactly so) or a table index; null
// for anything else or nothing found.
CSequence* Sequence_FromValue(const RValue* value);
// A track struct itself, or a number looked up as a track id; null otherwise.
CSequenceBaseTrack* SequenceTrack_FromValue(const RValue* value);
// A curve struct itself (`notCurve` set for a struct of another kind or none), or a table index.
CAnimCurve* AnimCurve_FromValue(const RValue* value, bool* notCurve);
