#pragma once

namespace Engine {

/// Registers the drawing types templates and settings name (SpriteRenderer, Camera, MeshRenderer,
/// ParticleEmitter, VectorSprite, Material, Font) and the sprite and font file loaders.
/// Safe to call more than once.
void RegisterRenderTypes();

} // namespace Engine
