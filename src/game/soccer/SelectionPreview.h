#pragma once

namespace tumble {

class SceneObject;

/// What the selection pages do to a catalogue template made as a 3D preview.

/// Every body of `preview` kinematic and no shadow cast: a preview hangs in front of the camera, above the
/// pitch, and must neither fall nor darken the match below it.
void KeepPreviewOutOfPlay(SceneObject& preview);

/// Every mesh of `preview` black: a locked item shows as a silhouette. Our catalogue looks are built of
/// several primitives, each with its own colour, so all of them are painted.
void PaintSilhouette(SceneObject& preview);

/// Turns a catalogue character into a lifeless figure playing its custom action: it plays "CustomAction"
/// and loses its puppet behaviour, its character controller, its animation driver, its control source and
/// its actions.
/// Our figures are drawn by their puppet's muscles, so the puppet stays, placed on the animated bones
/// every step (kinematic) instead of being removed.
void MakeLifelessFigure(SceneObject& preview);

}  // namespace tumble
