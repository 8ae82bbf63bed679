// The music track: a calm ambient loop (pads over slow chords, a soft bass, shimmering bells,
// reverb), synthesised as 16-bit stereo PCM, and its MP3 encoding through the `lame` program.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

constexpr int kMusicRate = 44100;
constexpr int kMusicSeconds = 150;

// Interleaved stereo samples of one period of the loop; the last sample leads back to the first.
std::vector<int16_t> SynthesiseMusic();
bool WriteWav(const std::string& path, const std::vector<int16_t>& stereo);
// Runs lame (found on PATH, no shell) on a WAV file. Returns true when the MP3 was written.
bool EncodeMp3(const std::string& wavPath, const std::string& mp3Path);
