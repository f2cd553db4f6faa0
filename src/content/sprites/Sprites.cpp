/*
 * Builds the shared sprites with the kit's functions and puts them into the SpriteSheet singleton
 * under slash-separated names, with the special forms of a piece filed below the name of its
 * colour.
 */
#include "content/sprites/Sprites.h"

#include <string>

#include "content/sprites/SpriteKit.h"

namespace zoble::content {

using namespace kit;
using engine::Hex;
using engine::SpriteSheet;

void RegisterBaseSprites() {
  SpriteSheet& sheet = SpriteSheet::Instance();
  // The bound must equal the number of PieceColour values, since each index is cast to the enum
  // and then used by ColourName. Index 0 yields "Piece/Red", followed by the same name with
  // "/LineH", "/LineV" and "/Area".
  for (int i = 0; i < 6; ++i) {
    auto c = static_cast<PieceColour>(i);
    std::string base = std::string("Piece/") + ColourName(c);
    sheet.Register(Piece(base, c));
    sheet.Register(LineBomb(base + "/LineH", c, true));
    sheet.Register(LineBomb(base + "/LineV", c, false));
    sheet.Register(AreaBomb(base + "/Area", c));
  }
  sheet.Register(Rainbow("Piece/Rainbow"));
  sheet.Register(CellTile("Board/Cell0", 110));
  sheet.Register(CellTile("Board/Cell1", 70));
  sheet.Register(Panel("UI/Panel"));
  sheet.Register(PillButton("UI/Button/Green", Hex("#43A047")));
  sheet.Register(PillButton("UI/Button/Orange", Hex("#FB8C00")));
  sheet.Register(PillButton("UI/Button/Grey", Hex("#9E9E9E")));
  sheet.Register(Background("BG/Lobby", Hex("#81D4FA"), Hex("#B2F2D7")));
  sheet.Register(Background("BG/Level", Hex("#B39DDB"), Hex("#4527A0")));
  for (int d = 0; d <= 9; ++d) sheet.Register(Label("UI/Digit/" + std::to_string(d), std::to_string(d)));
  sheet.Register(StarIcon("UI/Star", true));
  sheet.Register(StarIcon("UI/StarOff", false));
  sheet.Register(LockIcon("UI/Lock"));
  sheet.Register(WhiteSquare("UI/White"));
  engine::SpriteDesc dot("FX/Dot", 16, 16);
  // The circle fills the 16 px box and fades to full transparency at its rim, so no hard edge
  // shows.
  dot.Add(engine::shape::Circle(8, 8, 8).Fill(engine::Paint::Radial(engine::Rgba8{255, 255, 255, 255}, engine::Rgba8{255, 255, 255, 0})));
  sheet.Register(dot);
}

}  // namespace zoble::content
