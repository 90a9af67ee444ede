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

// The module's file name. It is looked for in the program's folder, then in the library folder
// of an installed program (lib/quenby beside bin, as the build sets it).
inline constexpr char kSystemAudioModule[] = "libquenby_audio.so";
// Its entry function, `extern "C"`, returning the table.
inline constexpr char kSystemAudioEntry[] = "quenby_system_audio";

// The module's table; nullptr when it cannot be loaded (said once in the log).
const TSystemAudio* SystemAudio();

// The system's voice for the narrator; a mute one without the module.
std::unique_ptr<TNarratorVoice> MakeSystemVoice();
