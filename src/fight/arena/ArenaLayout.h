#pragma once
// ArenaLayout: everything an arena scene is made of, as content — the
// physics (gravity and materials), the floor and the side walls, the two
// spawn points, the camera's framing, the painted background layers, the
// vector props in front of them and the light that tints them all. An arena
// file fills one in; ArenaBuilder turns it into scene objects.
//
// World units: x across the arena, y up, z depth (the camera stands at
// positive z and looks toward −z; screen right is world −x, so the player's
// spawn point at positive x is on the left of the screen).

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace kav {

struct ArenaLayout {
    /// A picture behind (or in front of) the fight: a quad wearing a painted
    /// texture, registered as an RgbaImage resource under `texture`.
    struct Layer {
        std::string name;
        std::string texture;
        Vector3 position;    ///< centre; z orders layers of equal sortingOrder
        Vector2 size;        ///< world units
        int sortingOrder = -100;
        /// Follows the camera a little (far layers more), for depth.
        bool parallax = false;
        Color tint = Color::White();
    };
    /// A flat vector shape (crisp at every zoom): barn walls, fence posts,
    /// pine trees, snow banks.
    struct Prop {
        enum class Shape { Quad, Circle, Polygon };
        std::string name;
        Shape shape = Shape::Quad;
        Vector3 position;
        Vector2 size{1, 1};              ///< Quad and Circle
        std::vector<Vector2> points;     ///< Polygon: convex, around the origin
        float rotation = 0;              ///< degrees about z
        Color color = Color::White();
        int sortingOrder = -10;
        std::string texture;             ///< optional painted texture
    };

    std::string sceneName;
    int buildIndex = 0;

    // ---- physics ----
    Vector2 gravity{0, -22};
    float floorFriction = 0.6f;
    float floorRestitution = 0.05f;
    float wallFriction = 0.1f;
    float wallRestitution = 0.35f;

    // ---- the ring ----
    /// Height of the floor's top surface.
    float floorTop = -8;
    /// Thickness of the floor box below its surface.
    float floorDepth = 3;
    /// Inner faces of the side walls at x = ±wallInner.
    float wallInner = 19.6f;
    float wallThickness = 1;
    float wallHeight = 60;
    /// Where the player's egg (1) and the opponent's egg (2) stand.
    Vector3 spawnPoint1{5, -7.0f, 0};
    Vector3 spawnPoint2{-5, -7.0f, 0};

    // ---- camera ----
    /// Where the camera stands before the fight starts, and its zoom
    /// (orthographic half-height).
    Vector3 cameraStart{0, -2.5f, 10};
    float cameraZoom = 6.5f;
    /// The camera's offset from the player's egg while it follows.
    Vector3 cameraOffset{-2.5f, 3.0f, 0};
    /// Zoom allowance: the camera's half-height stays within x + 4 … y + 4.
    Vector2 zoomLimits{0, 6};
    /// The versus camera's framing: the whole ring.
    Vector3 versusCameraPosition{0, 2, 10};
    float versusCameraZoom = 11;

    // ---- look ----
    Color skyColor = Color::Bytes(120, 180, 230);
    /// The light of the arena: multiplies the colour of every layer and prop.
    Color light = Color::White();
    /// Tint of the opponent's shell when both eggs are the same character.
    Color sameEggOpponentColor = Color::Bytes(255, 150, 150);
    /// Floor: its front face (drawn over the eggs' feet as they rise out of
    /// the ground) and its top edge.
    std::string floorTexture;
    Color floorColor = Color::Bytes(110, 80, 50);
    /// Particle effects of the arena: the floor's dust (smoke, and hay where
    /// there is some; empty for none) and the weather one fight in five may bring.
    std::string floorSmokeEffect = "smoke";
    std::string floorHayEffect;
    std::string weatherEffect;
    std::vector<Layer> layers;
    std::vector<Prop> props;
};

}  // namespace kav
