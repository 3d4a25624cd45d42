#include "Engine/Steering/VelocityObstacle.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Engine::Steering {
namespace {

constexpr float kEpsilon = 1e-5f;
constexpr size_t kMaxPlanes = 64;

float Cross(const glm::vec2& a, const glm::vec2& b) {
    return a.x * b.y - a.y * b.x;
}
float LengthSq(const glm::vec2& v) {
    return glm::dot(v, v);
}
// The boundary of a half-plane runs along this direction; the allowed side is to its left.
glm::vec2 Along(const HalfPlane& h) {
    return glm::vec2(h.normal.y, -h.normal.x);
}

} // namespace

HalfPlane VelocityObstacle::Avoid(const Agent& self, const Agent& other, float horizonSec, float dtSec) {
    const glm::vec2 relPos = other.position - self.position;
    const glm::vec2 relVel = self.velocity - other.velocity;
    const float distSq = LengthSq(relPos);
    const float r = self.radius + other.radius;
    const float rSq = r * r;
    glm::vec2 normal;
    glm::vec2 change; // the smallest change of relative velocity that leaves the obstacle

    if (distSq > rSq) {
        // The obstacle: a cone from the origin around the other agent, cut off by a disc at
        // relPos / horizon of radius r / horizon.
        const float invHorizon = 1.0f / std::max(horizonSec, kEpsilon);
        const glm::vec2 w = relVel - invHorizon * relPos; // from the cut-off disc's centre
        const float wLenSq = LengthSq(w);
        const float along = glm::dot(w, relPos);
        if (along < 0.0f && along * along > rSq * wLenSq) {
            // Closest to the cut-off disc.
            const float wLen = std::sqrt(wLenSq);
            normal = w / wLen;
            change = (r * invHorizon - wLen) * normal;
        } else {
            // Closest to one of the cone's sides: the one on the side of w.
            const float side = std::sqrt(distSq - rSq);
            glm::vec2 dir;
            if (Cross(relPos, w) > 0.0f)
                dir = glm::vec2(relPos.x * side - relPos.y * r, relPos.x * r + relPos.y * side) / distSq;
            else
                dir = -glm::vec2(relPos.x * side + relPos.y * r, -relPos.x * r + relPos.y * side) / distSq;
            normal = glm::vec2(-dir.y, dir.x);
            change = glm::dot(relVel, dir) * dir - relVel;
        }
    } else {
        // Already overlapping: get apart within this step.
        const float invDt = 1.0f / std::max(dtSec, kEpsilon);
        const glm::vec2 w = relVel - invDt * relPos;
        const float wLen = std::sqrt(LengthSq(w));
        // Exactly on top of each other and at rest: any way out will do, but both must agree.
        normal = wLen > kEpsilon ? w / wLen : glm::vec2(self.id < other.id ? -1.0f : 1.0f, 0.0f);
        change = (r * invDt - wLen) * normal;
    }
    return HalfPlane{self.velocity + 0.5f * change, normal};
}

bool VelocityObstacle::SolveOnLine(const HalfPlane* planes, size_t index, float maxSpeed,
                                   const glm::vec2& target, bool directionOnly, glm::vec2& result) {
    const HalfPlane& line = planes[index];
    const glm::vec2 d = Along(line);
    // Where the boundary crosses the speed disc.
    const float dot = glm::dot(line.point, d);
    const float disc = dot * dot + maxSpeed * maxSpeed - LengthSq(line.point);
    if (disc < 0.0f) return false;
    const float root = std::sqrt(disc);
    float tLeft = -dot - root;
    float tRight = -dot + root;
    // Narrowed by each earlier plane.
    for (size_t j = 0; j < index; ++j) {
        const float denom = glm::dot(d, planes[j].normal);
        const float numer = glm::dot(planes[j].point - line.point, planes[j].normal);
        if (std::fabs(denom) <= kEpsilon) {
            if (numer > 0.0f) return false; // parallel and wholly outside plane j
            continue;
        }
        const float t = numer / denom;
        if (denom > 0.0f)
            tLeft = std::max(tLeft, t);
        else
            tRight = std::min(tRight, t);
        if (tLeft > tRight) return false;
    }
    float t;
    if (directionOnly)
        t = glm::dot(target, d) > 0.0f ? tRight : tLeft;
    else
        t = std::clamp(glm::dot(d, target - line.point), tLeft, tRight);
    result = line.point + t * d;
    return true;
}

size_t VelocityObstacle::SolvePlanes(const HalfPlane* planes, size_t count, float maxSpeed,
                                     const glm::vec2& target, bool directionOnly, glm::vec2& result) {
    // Incremental: the best velocity so far stays unless a new plane cuts it off, and then the
    // new best lies on that plane's boundary.
    if (directionOnly)
        result = target * maxSpeed;
    else if (LengthSq(target) > maxSpeed * maxSpeed)
        result = glm::normalize(target) * maxSpeed;
    else
        result = target;
    for (size_t i = 0; i < count; ++i) {
        if (planes[i].Violation(result) <= 0.0f) continue;
        const glm::vec2 before = result;
        if (!SolveOnLine(planes, i, maxSpeed, target, directionOnly, result)) {
            result = before;
            return i;
        }
    }
    return count;
}

void VelocityObstacle::SolveLeastViolation(const HalfPlane* planes, size_t count, size_t firstFailed,
                                           float maxSpeed, glm::vec2& result) {
    // Minimise the largest violation: for each plane that is violated more than the worst so
    // far, search along its normal among the velocities that violate no earlier plane more.
    float worst = 0.0f;
    std::array<HalfPlane, kMaxPlanes> balanced;
    for (size_t i = firstFailed; i < count; ++i) {
        if (planes[i].Violation(result) <= worst) continue;
        size_t n = 0;
        for (size_t j = 0; j < i; ++j) {
            // Where plane j's violation is at most plane i's: v·(nj - ni) >= pj·nj - pi·ni.
            const glm::vec2 m = planes[j].normal - planes[i].normal;
            const float mLen = std::sqrt(LengthSq(m));
            if (mLen <= kEpsilon) continue; // same direction: i binds harder or j does, no matter
            const glm::vec2 nrm = m / mLen;
            const float offset =
                (glm::dot(planes[j].point, planes[j].normal) - glm::dot(planes[i].point, planes[i].normal)) /
                mLen;
            balanced[n++] = HalfPlane{nrm * offset, nrm};
        }
        const glm::vec2 before = result;
        if (SolvePlanes(balanced.data(), n, maxSpeed, planes[i].normal, true, result) < n)
            result = before; // only rounding can fail here: keep what we had
        worst = planes[i].Violation(result);
    }
}

glm::vec2 VelocityObstacle::Solve(const HalfPlane* planes, size_t count, const glm::vec2& preferred,
                                  float maxSpeed) {
    count = std::min(count, kMaxPlanes);
    maxSpeed = std::max(maxSpeed, 0.0f);
    glm::vec2 result(0.0f);
    const size_t failed = SolvePlanes(planes, count, maxSpeed, preferred, false, result);
    if (failed < count) SolveLeastViolation(planes, count, failed, maxSpeed, result);
    return result;
}

} // namespace Engine::Steering
