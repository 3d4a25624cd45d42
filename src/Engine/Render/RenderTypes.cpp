/*
 * Registers the drawing types under their names and installs the loaders that turn sprite and font
 * files into assets. Both loaders fall back to a built-in asset when their reader yields nothing
 * usable.
 */
#include "Engine/Render/RenderTypes.h"

#include "Engine/Render/Camera.h"
#include "Engine/Render/Font.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/ParticleEmitter.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Render/VectorSprite.h"
#include "Engine/Resources/Resources.h"
#include "Engine/Resources/TypeRegistry.h"

namespace Engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<SpriteRenderer>("SpriteRenderer");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<ParticleEmitter>("ParticleEmitter");
    TypeRegistry::Register<Sprite>("Sprite");
    TypeRegistry::Register<VectorSprite>("VectorSprite");
    TypeRegistry::Register<Material>("Material");
    TypeRegistry::Register<Font>("Font");

    Resources::RegisterLoader(
        typeid(Sprite), {".png", ".json"},
        [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
            // A broken picture is logged by the reader and drawn as the placeholder.
            if (auto s = LoadSpriteFile(file, resPath)) return s;
            return Sprite::Placeholder();
        });
    Resources::RegisterLoader(
        typeid(Font), {".json", ".ttf", ".otf", ".ttc"},
        [](const std::filesystem::path& file, const std::string& resPath) -> std::shared_ptr<Asset> {
            if (file.extension() == ".json") {
                auto json = Resources::ReadJsonFile(file, resPath);
                if (!json) return Font::Default();
                // The cast gives null when the record is not a Font, and the default font then
                // stands in.
                auto asset = std::dynamic_pointer_cast<Font>(
                    Resources::RecordFromJson(*json, resPath, TypeRegistry::Find<Font>()));
                return asset ? asset : Font::Default();
            }
            // A font file is not opened here: the asset only records its path relative to the
            // resource root.
            auto font = std::make_shared<Font>();
            std::error_code ec;
            // With ec a failure gives an empty path instead of throwing, and generic_string writes
            // forward slashes on every platform.
            font->file = std::filesystem::relative(file, Resources::Root(), ec).generic_string();
            font->SetResourcePath(resPath);
            return font;
        });
}

} // namespace Engine
