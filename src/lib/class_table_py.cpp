// Every Python class of the library, in the order `zavaroza` adds them, with
// the constructor signature its documentation carries. A null constructor
// answers NotImplementedError until the class's issue lands.
#include "bindings/python/class_builder.hpp"

namespace zq::lib {
// Constructors defined with their classes.
PyObject* chart_construct(PyTypeObject*, py::Call&);
namespace bookkeeping { PyObject* worker_pool_construct(PyTypeObject*, py::Call&); }
}  // namespace zq::lib
namespace zq::charts { PyObject* live_stream_construct(PyTypeObject*, py::Call&); }
namespace zq::ml {
// Declared here without a header, so the namespace and parameter types must stay the same as in
// the definition. A difference still compiles and only shows up as an unresolved symbol when the
// library is linked or loaded.
PyObject* pipeline_construct(PyTypeObject*, py::Call&);
// Most rows share this one constructor. The rows pass it no tag of their own, so the type object
// and the call are all it receives to tell one class from another. AdaBoostRegressor and
// AdaBoostClassifier both point here although their documented max_depth is 3 for the first and 1
// for the second.
PyObject* shaped_construct(PyTypeObject*, py::Call&);
// Serves the four search rows. Each documents two arguments without a default, the estimator and
// then param_grid or param_distributions. The two halving rows add factor=3, and the two random
// ones differ in their count: n_iter=10 against n_candidates=256.
PyObject* search_construct(PyTypeObject*, py::Call&);
// Kept apart from the classifier's constructor because the documented arguments differ: this one
// has epsilon=0.1 and eta0=0.01, with squared_error as the default loss.
PyObject* sgd_regressor_construct(PyTypeObject*, py::Call&);
// Documents no epsilon, and its defaults are loss hinge and eta0=1.0, so a default changed for the
// regressor must not be copied here unchecked.
PyObject* sgd_classifier_construct(PyTypeObject*, py::Call&);
// The row of this constructor, like those of KMeans, Pipeline, Chart and LiveStream, carries
// KeepOriginalCause, while all the other rows carry ChainOriginal.
PyObject* dbscan_construct(PyTypeObject*, py::Call&);
// The documented signature has both k=3 and n_clusters=None, so a change to the cluster count
// argument has to consider both names.
PyObject* kmeans_construct(PyTypeObject*, py::Call&);
// DecisionTreeClassifier documents criterion="gini" on top of the four arguments of
// DecisionTreeRegressor. The regressor goes through shaped_construct instead, so the two trees do
// not share a constructor.
PyObject* tree_classifier_construct(PyTypeObject*, py::Call&);
// Used by both random forest rows, whose signature texts are identical. Only the type object
// passed in separates the regressor from the classifier.
PyObject* forest_construct(PyTypeObject*, py::Call&);
}  // namespace zq::ml

namespace zq::py {

namespace {

// A row holds the Python name, the signature text, the constructor and the cause rule. The text is
// a plain string that the compiler cannot compare with the constructor, so a default changed in
// one place has to be changed in the other by hand. Inner quotes are escaped because the text
// shows Python literals, as in loss="hinge". Since row order is the order of adding, a new row
// belongs where its class should appear, not simply at the end.
constexpr ClassRow kClassRows[] = {
    {"Chart", "(html=...)", lib::chart_construct, CauseRule::KeepOriginalCause},
    {"DBSCAN", "(eps=0.5, min_samples=5)", ml::dbscan_construct, CauseRule::KeepOriginalCause},
    {"KMeans", "(k=3, max_iter=300, tol=1e-4, mini_batch=False, batch_size=1000, n_init=10, n_clusters=None, random_state=None)", ml::kmeans_construct, CauseRule::KeepOriginalCause},
    {"LiveStream", "(kind=\"line\", title=\"\", max_points=500, color_hex=6514417, width=900, height=420)", charts::live_stream_construct, CauseRule::KeepOriginalCause},
    {"Pipeline", "(steps)", ml::pipeline_construct, CauseRule::KeepOriginalCause},
    {"LinearRegression", "(fit_intercept=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"Ridge", "(alpha=1.0, fit_intercept=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"Lasso", "(alpha=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"ElasticNet", "(alpha=1.0, l1_ratio=0.5, max_iter=1000, tol=1e-4, fit_intercept=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"SGDRegressor", "(loss=\"squared_error\", alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, eta0=0.01, epsilon=0.1)", ml::sgd_regressor_construct, CauseRule::ChainOriginal},
    {"DecisionTreeRegressor", "(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"RandomForestRegressor", "(n_estimators=100, max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=\"sqrt\")", ml::forest_construct, CauseRule::ChainOriginal},
    {"GradientBoostingRegressor", "(n_estimators=100, learning_rate=0.1, max_depth=3, min_samples_split=2, min_samples_leaf=1)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"AdaBoostRegressor", "(n_estimators=50, learning_rate=1.0, max_depth=3)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"KNeighborsRegressor", "(n_neighbors=5, weights=\"uniform\")", ml::shaped_construct, CauseRule::ChainOriginal},
    {"LinearSVR", "(C=1.0, epsilon=0.1, max_iter=1000, tol=1e-4, fit_intercept=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"LogisticRegression", "(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"SGDClassifier", "(loss=\"hinge\", alpha=0.0001, max_iter=1000, tol=1e-3, fit_intercept=True, eta0=1.0)", ml::sgd_classifier_construct, CauseRule::ChainOriginal},
    {"DecisionTreeClassifier", "(max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=None, criterion=\"gini\")", ml::tree_classifier_construct, CauseRule::ChainOriginal},
    {"RandomForestClassifier", "(n_estimators=100, max_depth=10, min_samples_split=2, min_samples_leaf=1, max_features=\"sqrt\")", ml::forest_construct, CauseRule::ChainOriginal},
    {"GradientBoostingClassifier", "(n_estimators=100, learning_rate=0.1, max_depth=3, min_samples_split=2, min_samples_leaf=1)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"AdaBoostClassifier", "(n_estimators=50, learning_rate=1.0, max_depth=1)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"KNeighborsClassifier", "(n_neighbors=5, weights=\"uniform\")", ml::shaped_construct, CauseRule::ChainOriginal},
    {"NearestCentroid", "()", ml::shaped_construct, CauseRule::ChainOriginal},
    {"GaussianNB", "(var_smoothing=1e-9)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"MultinomialNB", "(alpha=1.0)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"BernoulliNB", "(alpha=1.0, binarize=0.0)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"LinearSVC", "(C=1.0, max_iter=1000, tol=1e-4, fit_intercept=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"RidgeClassifier", "(alpha=1.0)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"StandardScaler", "(with_mean=True, with_std=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"MinMaxScaler", "(feature_range_min=0.0, feature_range_max=1.0)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"RobustScaler", "(with_centering=True, with_scaling=True, quantile_range=...)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"MaxAbsScaler", "()", ml::shaped_construct, CauseRule::ChainOriginal},
    {"Normalizer", "(norm=\"l2\")", ml::shaped_construct, CauseRule::ChainOriginal},
    {"LabelEncoder", "()", ml::shaped_construct, CauseRule::ChainOriginal},
    {"PCA", "(n_components=2, svd_solver=\"auto\", whiten=False)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"TruncatedSVD", "(n_components=2)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"StratifiedKFold", "(n_splits=5, shuffle=False, random_state=0)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"GridSearchCV", "(estimator, param_grid, cv=5, seed=42, scoring=\"auto\")", ml::search_construct, CauseRule::ChainOriginal},
    {"RandomizedSearchCV", "(estimator, param_distributions, n_iter=10, cv=5, seed=42, scoring=\"auto\")", ml::search_construct, CauseRule::ChainOriginal},
    {"HalvingGridSearchCV", "(estimator, param_grid, cv=5, factor=3, seed=42, scoring=\"auto\")", ml::search_construct, CauseRule::ChainOriginal},
    {"HalvingRandomSearchCV", "(estimator, param_distributions, n_candidates=256, cv=5, factor=3, seed=42, scoring=\"auto\")", ml::search_construct, CauseRule::ChainOriginal},
    {"OneHotEncoder", "()", ml::shaped_construct, CauseRule::ChainOriginal},
    {"OrdinalEncoder", "()", ml::shaped_construct, CauseRule::ChainOriginal},
    {"SimpleImputer", "(strategy=\"mean\", fill_value=0.0)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"PolynomialFeatures", "(degree=2, interaction_only=False, include_bias=True)", ml::shaped_construct, CauseRule::ChainOriginal},
    {"KBinsDiscretizer", "(n_bins=5, strategy=\"quantile\")", ml::shaped_construct, CauseRule::ChainOriginal},
    {"PowerTransformer", "(method=\"yeo-johnson\")", ml::shaped_construct, CauseRule::ChainOriginal},
    {"QuantileTransformer", "(n_quantiles=1000, output_distribution=\"uniform\")", ml::shaped_construct, CauseRule::ChainOriginal},
    {"WorkerPool", "(n_workers=0)", lib::bookkeeping::worker_pool_construct, CauseRule::ChainOriginal},
};

}  // namespace

// The span takes its length from the array, so a new row is seen by callers without a count to
// update. It points into static storage and stays valid for the whole run, and the rows cannot be
// changed through it.
std::span<const ClassRow> class_rows() { return kClassRows; }

}  // namespace zq::py
