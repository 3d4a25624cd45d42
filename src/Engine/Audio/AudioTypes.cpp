/*
 * Makes the audio component and asset types known to the type registry and installs the loader
 * that turns sound files into clips.
 */
#include "Engine/Audio/AudioTypes.h"

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Core/Log.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes() {
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<AudioListener>("AudioListener");
    TypeRegistry::Register<AudioClip>("AudioClip");
    Resources::RegisterLoader(
        typeid(AudioClip), {".wav", ".ogg", ".oga", ".opus"},
        [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
            std::string error;
            if (auto clip = AudioClip::FromFile(file, resPath, error)) return clip;
            Log::Error("cannot read sound " + resPath + " (" + file.string() + "): " + error);
            // An unreadable file is logged and yields a silent clip, so the loader itself does not
            // return null for a failed read.
            return AudioClip::Silence();
        });
}

} // namespace Engine
