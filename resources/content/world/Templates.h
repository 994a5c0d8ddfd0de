#pragma once
// Registers every template of the world by its path: the twenty pieces ("Prefabs/Pieces/Piece_<n>"),
// the seat cell, the train, the platform planter, the main-menu decoration and the bystanders.

namespace platform {
class TemplateLibrary;
}

namespace content {

void RegisterWorldTemplates(platform::TemplateLibrary& library);

}  // namespace content
