#pragma once
#include "Engine/Resources/Asset.h"
#include "Engine/Resources/JsonFields.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

/// A sound file (WAV or Ogg) known by its length and format, read from the file's headers so
/// headless runs time sounds exactly as the device would. The samples themselves are decoded by
/// the audio device when it first plays the clip. Read-only once loaded; shared.
class AudioClip : public Asset {
public:
    /// Seconds at pitch 1.
    double Length() const { return m_length; }
    int Frequency() const { return m_frequency; }
    int Channels() const { return m_channels; }
    const std::filesystem::path& File() const { return m_file; }
    /// True for the silent stand-in of a missing or broken sound.
    bool IsSilent() const { return m_silent; }

    /// Reads a clip's headers; null with `error` set when the file is not a sound we can read.
    static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, const std::string& resPath,
                                               std::string& error);
    /// A clip of known format without a file (tests, generated sounds).
    static std::shared_ptr<AudioClip> Create(std::string name, double lengthSeconds, int frequency = 44100,
                                             int channels = 2);
    /// The stand-in for a missing sound: plays silence and lasts no time.
    static const std::shared_ptr<AudioClip>& Silence();
    /// By resource path; a missing or broken sound is logged with its path and gives Silence().
    static std::shared_ptr<AudioClip> Load(const std::string& path);

    /// The device's decoded copy, attached on first play. Owned by the clip.
    std::shared_ptr<void> deviceData;

private:
    std::filesystem::path m_file;
    double m_length = 0.0;
    int m_frequency = 44100;
    int m_channels = 2;
    bool m_silent = false;
};

/// Sound fields in templates and settings: a missing sound is logged and plays silence.
template <> std::shared_ptr<AudioClip> LoadAssetForField<AudioClip>(const std::string& path);

} // namespace Engine
