#pragma once
// EndBoardLayout: the board the screens at the end of a match share (the
// paying end-of-match screen and the two-player one), in virtual pixels of
// the canvas (768 high, at least 1024 wide): where the board, its title and
// the two leaving buttons under it stand. Their panels lie at
// EndGameGuiHandler::SCREEN_DEPTH.

namespace kav::EndBoardLayout {

inline constexpr float BOARD_WIDTH = 840, BOARD_HEIGHT = 540, BOARD_Y = 40;
inline constexpr float TITLE_Y = BOARD_Y + BOARD_HEIGHT / 2 - 38;
inline constexpr float BUTTONS_Y = -302, BUTTON_WIDTH = 320, BUTTON_HEIGHT = 92, BUTTON_X = 180;

}  // namespace kav::EndBoardLayout
