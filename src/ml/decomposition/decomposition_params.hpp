// The parameter tables of PCA and TruncatedSVD.
#pragma once
#include "ml/params/class_shape.hpp"

#include <string_view>

namespace zq::ml::decomposition {

// pca_choose_solver tests for three of these texts and sends any other down its automatic route,
// so a text added here without a branch there behaves as "auto".
inline constexpr std::string_view kPcaSolvers[] = {"auto", "full", "randomized", "covariance_eigh"};

inline constexpr ParamRow kPcaParams[] = {
    ZQ_PARAM_CTOR_ONLY(n_components, Int, at_least(1), "Number of components kept."),
    ZQ_PARAM_CTOR_ONLY(svd_solver, Text, one_of(kPcaSolvers), "How the decomposition is computed."),
    ZQ_PARAM_CTOR_ONLY(whiten, Bool, any_value(), "Whether to scale the components to unit variance.")};
// The defaults spelled in this signature repeat the initial values of the Pca struct (2, "auto",
// false), so a change to one needs the same change in the other.
inline constexpr ClassShape kPcaShape{"PCA", "(n_components=2, svd_solver=\"auto\", whiten=False)", kPcaParams,
                                      "PCA(n_components={n_components})", ShapeKind::Transformer, "", {}};

inline constexpr ParamRow kTruncatedSvdParams[] = {
    ZQ_PARAM_CTOR_ONLY(n_components, Int, at_least(1), "Number of components kept.")};
// The default of 2 has to agree with the initial value of TruncatedSvd::n_components.
inline constexpr ClassShape kTruncatedSvdShape{"TruncatedSVD", "(n_components=2)", kTruncatedSvdParams,
                                               "TruncatedSVD(n_components={n_components})", ShapeKind::Transformer,
                                               "", {}};

}  // namespace zq::ml::decomposition
