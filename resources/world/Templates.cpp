/*
 * Ties each template path to the function that builds it, so that objects can later be made by
 * path alone. Pieces and bystanders get one entry per variant through small lambdas, while the
 * other templates pass their Build function directly.
 */
#include "world/Templates.h"

#include <string>

#include "pieces/PieceFootprints.h"
#include "platform/scene/TemplateLibrary.h"
#include "stages/StageManager.h"
#include "world/BystanderTemplates.h"
#include "world/CellTemplate.h"
#include "world/MenuDecorationTemplate.h"
#include "world/PieceTemplate.h"
#include "world/PlanterTemplate.h"
#include "world/TrainTemplate.h"

namespace content {

void RegisterWorldTemplates(platform::TemplateLibrary& library) {
    // Both ends of the variant range are included. The lambda copies v because it runs after the
    // loop has ended, when a reference would dangle.
    for (int v = game::PieceFootprints::kFirstVariant; v <= game::PieceFootprints::kLastVariant; ++v)
        library.Register(std::string(game::StageManager::PIECE_PATH) + "Piece_" + std::to_string(v),
                         [v](platform::Object& root) { PieceTemplate::Build(root, v); });
    library.Register(CellTemplate::kPath, CellTemplate::Build);
    library.Register(TrainTemplate::kPath, TrainTemplate::Build);
    library.Register(PlanterTemplate::kPath, PlanterTemplate::Build);
    library.Register(MenuDecorationTemplate::kPath, MenuDecorationTemplate::Build);
    std::vector<std::string> bystanders = BystanderTemplates::Paths();
    // The index picks the path and also tells Build which bystander to make, so the order of
    // Paths() carries meaning.
    for (size_t i = 0; i < bystanders.size(); ++i)
        library.Register(bystanders[i], [i](platform::Object& root) {
            BystanderTemplates::Build(root, static_cast<int>(i));
        });
}

}  // namespace content
