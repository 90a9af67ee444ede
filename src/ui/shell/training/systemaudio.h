#pragma once

// The system's sound player and speech voice are made by a module of their own beside the
// program, loaded on the first sound or narration: the audio and speech libraries it links
// are not loaded by a start that plays and says nothing. Without the module the training
// plays no sound and the narrator shows its text without a voice.

#include <memory>

class TNarratorVoice;
class TSoundPlayer;

// The module's entry, "quenby_system_audio", returns this table.
constexpr int kSystemAudioVersion = 1;
struct TSystemAudio {
  int version;
  TSoundPlayer* (*soundPlayer)();
  TNarratorVoice* (*voice)();
};

// The module's file name, and the folder it is looked for in besides the program's own
// (relative to the program's folder: an installed program keeps it in its library folder).
inline constexpr char kSystemAudioModule[] = "libquenby_audio.so";

// The module's table; nullptr when it cannot be loaded (said once in the log).
const TSystemAudio* SystemAudio();

// The system's voice for the narrator; a mute one without the module.
std::unique_ptr<TNarratorVoice> MakeSystemVoice();
