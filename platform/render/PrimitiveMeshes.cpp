/*
 * Builds the basic shapes as meshes from three generators: flat quads, surfaces turned round the Y
 * axis, and discs. Each shape method fills an empty mesh through them, and Finished marks it
 * changed once its geometry is complete. Get builds one of each shape on first use and hands out
 * the same shared, read-only copies from then on, while the shape methods return a fresh mesh that
 * the caller may alter.
 */
#include "platform/render/PrimitiveMeshes.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace cd {

namespace {

// Appends to all three arrays together so that one index fits position, normal and uv, and returns
// that index for building triangles.
int AddVertex(Mesh& mesh, const glm::vec3& position, const glm::vec3& normal, const glm::vec2& uv) {
    mesh.vertices.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uv.push_back(uv);
    return static_cast<int>(mesh.vertices.size()) - 1;
}

// A flat four-cornered face: corners in order round its edge, uv (0,0) (1,0) (1,1) (0,1).
void AddQuad(Mesh& mesh, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
             const glm::vec3& normal) {
    const int i0 = AddVertex(mesh, a, normal, {0, 0});
    const int i1 = AddVertex(mesh, b, normal, {1, 0});
    const int i2 = AddVertex(mesh, c, normal, {1, 1});
    const int i3 = AddVertex(mesh, d, normal, {0, 1});
    // The face is split along the a-c diagonal. Its four vertices belong to it alone, so
    // neighbouring faces keep their own normals and the edges stay sharp.
    mesh.AddTriangle(i0, i1, i2, normal);
    mesh.AddTriangle(i0, i2, i3, normal);
}

// Rings of a surface of revolution round Y: `profile(t)` gives (radius, height, normal's radial
// part, normal's Y part) for t from 0 (bottom) to 1 (top).
template <class Profile>
void AddRevolution(Mesh& mesh, int segments, int rings, Profile profile) {
    // Indices are offset by the vertices already present, so a surface can be added to a mesh that
    // has others. Both segments and rings must be at least 1, as they are divisors below.
    const int first = static_cast<int>(mesh.vertices.size());
    for (int ring = 0; ring <= rings; ++ring) {
        const float t = static_cast<float>(ring) / static_cast<float>(rings);
        const glm::vec4 p = profile(t);
        // The loop runs one past the last segment: the seam's vertices are stored twice, with u =
        // 0 and u = 1, so that the texture does not run backwards across the last strip.
        for (int s = 0; s <= segments; ++s) {
            const float u = static_cast<float>(s) / static_cast<float>(segments);
            const float angle = u * glm::two_pi<float>();
            const glm::vec3 radial(std::cos(angle), 0.0f, std::sin(angle));
            // The tiny offset keeps a profile normal of zero length from being divided by zero.
            const glm::vec3 normal = glm::normalize(radial * p.z + glm::vec3(0, p.w, 0) + glm::vec3(1e-9f));
            AddVertex(mesh, radial * p.x + glm::vec3(0, p.y, 0), normal, {u, t});
        }
    }
    const int stride = segments + 1;
    for (int ring = 0; ring < rings; ++ring) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on the lower ring, c and d sit above them. With 4 segments
            // the stride is 5, so ring 1, segment 2 of an empty mesh gives a = 7, b = 8, c = 12, d
            // = 13.
            const int a = first + ring * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // Outward: the average of the corners' normals.
            const auto& n = mesh.normals;
            const glm::vec3 out = n[static_cast<size_t>(a)] + n[static_cast<size_t>(b)] +
                                  n[static_cast<size_t>(c)] + n[static_cast<size_t>(d)];
            // Degenerate triangles at the poles are left out.
            if (glm::length(mesh.vertices[static_cast<size_t>(a)] - mesh.vertices[static_cast<size_t>(b)]) >
                1e-6f)
                mesh.AddTriangle(a, b, d, out);
            if (glm::length(mesh.vertices[static_cast<size_t>(c)] - mesh.vertices[static_cast<size_t>(d)]) >
                1e-6f)
                mesh.AddTriangle(a, d, c, out);
        }
    }
}

// The rim gets vertices of its own rather than sharing those of a side wall, so the cap keeps its
// flat normal. The texture is mapped as a circle: angle 0 gives uv (1, 0.5), a quarter turn gives
// (0.5, 1).
void AddDisc(Mesh& mesh, int segments, float y, float radius, const glm::vec3& normal) {
    const int center = AddVertex(mesh, {0, y, 0}, normal, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        const float angle = static_cast<float>(s) / static_cast<float>(segments) * glm::two_pi<float>();
        const glm::vec2 c(std::cos(angle), std::sin(angle));
        AddVertex(mesh, {c.x * radius, y, c.y * radius}, normal, c * 0.5f + 0.5f);
    }
    // A fan round the centre. The rim holds segments + 1 vertices, so the last triangle closes the
    // circle without wrapping its index.
    for (int s = 0; s < segments; ++s) mesh.AddTriangle(center, center + 1 + s, center + 2 + s, normal);
}

// Must come last, after all vertices and triangles are in place, so that the change mark covers
// the whole shape.
Mesh Finished(Mesh mesh) {
    mesh.MarkChanged();
    return mesh;
}

}  // namespace

Mesh PrimitiveMeshes::Cube() {
    Mesh mesh;
    const float h = 0.5f;
    const std::array<glm::vec3, 6> normals = {glm::vec3(1, 0, 0),  glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0),
                                              glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(0, 0, -1)};
    for (const glm::vec3& n : normals) {
        // Two axes across the face, so the four corners run round its edge.
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        // For n = (1, 0, 0), u is (0, 1, 0) and v becomes (0, 0, 1), so the first corner is (0.5,
        // -0.5, -0.5). The cube ends up with 24 vertices, four for each face.
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * h;
        AddQuad(mesh, c - u * h - v * h, c + u * h - v * h, c + u * h + v * h, c - u * h + v * h, n);
    }
    return Finished(std::move(mesh));
}

Mesh PrimitiveMeshes::Sphere(int segments, int rings) {
    Mesh mesh;
    AddRevolution(mesh, segments, rings, [](float t) {
        // Latitude runs from -90 to 90 degrees: t = 0 is the bottom pole (radius 0, height -0.5)
        // and t = 0.5 the equator (radius 0.5, height 0). On a sphere the normal is the same
        // direction without the radius.
        const float latitude = (t - 0.5f) * glm::pi<float>();
        return glm::vec4(0.5f * std::cos(latitude), 0.5f * std::sin(latitude), std::cos(latitude),
                         std::sin(latitude));
    });
    return Finished(std::move(mesh));
}

Mesh PrimitiveMeshes::Capsule(int segments, int rings) {
    Mesh mesh;
    const float radius = 0.5f, middle = 0.5f;  // 2 m tall: two half-spheres round a 1 m tube
    // The bottom cap, the tube and the top cap as one profile: t splits into three parts.
    AddRevolution(mesh, segments, rings * 2 + 1, [&](float t) {
        const float total = static_cast<float>(rings * 2 + 1);
        const float step = t * total;
        if (step <= static_cast<float>(rings)) {
            const float latitude = (step / static_cast<float>(rings) - 1.0f) * glm::half_pi<float>();
            return glm::vec4(radius * std::cos(latitude), -middle + radius * std::sin(latitude),
                             std::cos(latitude), std::sin(latitude));
        }
        if (step <= static_cast<float>(rings + 1)) {
            const float along = step - static_cast<float>(rings);
            return glm::vec4(radius, -middle + along * 2.0f * middle, 1.0f, 0.0f);
        }
        const float latitude =
            (step - static_cast<float>(rings + 1)) / static_cast<float>(rings) * glm::half_pi<float>();
        return glm::vec4(radius * std::cos(latitude), middle + radius * std::sin(latitude),
                         std::cos(latitude), std::sin(latitude));
    });
    return Finished(std::move(mesh));
}

Mesh PrimitiveMeshes::Cylinder(int segments) {
    Mesh mesh;
    // One band is enough for a straight wall, here 2 high with radius 0.5; the caps are added
    // separately to keep a hard edge at the rim.
    AddRevolution(mesh, segments, 1, [](float t) { return glm::vec4(0.5f, -1.0f + 2.0f * t, 1.0f, 0.0f); });
    AddDisc(mesh, segments, 1.0f, 0.5f, {0, 1, 0});
    AddDisc(mesh, segments, -1.0f, 0.5f, {0, -1, 0});
    return Finished(std::move(mesh));
}

Mesh PrimitiveMeshes::Plane() {
    Mesh mesh;
    // A 10 x 10 square facing up, made of just two triangles.
    AddQuad(mesh, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
    return Finished(std::move(mesh));
}

Mesh PrimitiveMeshes::Quad() {
    Mesh mesh;
    // A unit square whose normal points along -Z.
    AddQuad(mesh, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return Finished(std::move(mesh));
}

std::shared_ptr<const Mesh> PrimitiveMeshes::Get(PrimitiveType type) {
    // All six are built together on the first call and live until the program ends. The order of
    // the entries must match the numeric values of PrimitiveType, which serve as the index.
    static const std::array<std::shared_ptr<const Mesh>, 6> meshes = {
        std::make_shared<const Mesh>(Cube()),    std::make_shared<const Mesh>(Sphere()),
        std::make_shared<const Mesh>(Capsule()), std::make_shared<const Mesh>(Cylinder()),
        std::make_shared<const Mesh>(Plane()),   std::make_shared<const Mesh>(Quad()),
    };
    const int index = static_cast<int>(type);
    // A value outside the table, such as a bad cast, gives null, so callers that pass unchecked
    // values must test the result.
    if (index < 0 || index >= static_cast<int>(meshes.size())) return nullptr;
    return meshes[static_cast<size_t>(index)];
}

}  // namespace cd
